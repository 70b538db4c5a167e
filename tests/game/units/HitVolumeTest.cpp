// Who hurts whom and by how much: weapons and arrows of the game's prefabs
// meeting units through the physics world's triggers.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/Player.h"
#include "game/units/Arrow.h"
#include "game/units/EnemyArrow.h"
#include "Battlefield.h"
#include "UnitProbe.h"

namespace hammerhold {
namespace {

using engine::Vec3;

std::string TestName(const char* name) {
  std::string n = name;
  std::erase(n, ' ');
  return n;
}

struct MeleeCase {
  const char* name;
  const char* attacker;
  const char* volume;  // path of the hit volume's object under the attacker
  const char* target;
  bool ownerDead;
  float least, most;  // damage the target takes from one entry
};

void PrintTo(const MeleeCase& c, std::ostream* os) { *os << c.name; }

class MeleeHit : public ::testing::TestWithParam<MeleeCase> {
 protected:
  Battlefield field;
};

// The target is put with its middle on the weapon (a fallen unit's weapon
// may lie below ground); the owner's own behaviour is switched off so that
// only this one entry happens.
TEST_P(MeleeHit, OneEntryDealsTheTablesDamage) {
  const MeleeCase& c = GetParam();
  engine::SceneObject& attacker = field.Spawn(c.attacker, 0, 0);
  engine::SceneObject& target = field.Spawn(c.target, 40, 40);
  field.Step();
  if (auto* hero = attacker.GetComponent<Player>()) {
    hero->Attack();  // the sword stays in hand after the swing
    field.Step(45);
  }
  if (c.ownerDead) {
    Hurt(attacker, 1000);
    field.Step(45);  // lying still in its death pose
    ASSERT_LE(Energy(attacker), 0);
  }
  // Claws strike only in an attack.
  if (auto* monster = attacker.GetComponent<Monster>(); monster && !c.ownerDead) monster->BeginAttack();
  Behaviour(attacker).SetEnabled(false);

  engine::SceneObject* volume = attacker.FindChild(c.volume);
  ASSERT_TRUE(volume && volume->ActiveInHierarchy()) << c.volume;
  const Vec3 at = volume->GetTransform().TransformPoint(volume->GetComponent<engine::BoxCollider>()->center);
  target.GetTransform().SetPosition(at - target.GetComponent<engine::CharacterController>()->center);
  const float before = Energy(target);
  field.Step(3);
  const float dealt = before - Energy(target);
  EXPECT_GE(dealt, c.least);
  EXPECT_LE(dealt, c.most);
}

const char* kSword = "Model/ArmR/Weapon";
const char* kClaw = "Model/ClawL";

INSTANTIATE_TEST_SUITE_P(
    Table, MeleeHit,
    ::testing::Values(MeleeCase{"hero sword on orc", "hero", kSword, "orcInfantry", false, 10, 10},
                      MeleeCase{"hero sword on cockroach", "hero", kSword, "cockroach", false, 10, 10},
                      MeleeCase{"hero sword on soldier", "hero", kSword, "elfLightInfantry", false, 0, 0},
                      MeleeCase{"dead hero sword", "hero", kSword, "orcInfantry", true, 0, 0},
                      MeleeCase{"soldier sword on wolf rider", "humanHeavyCavalry", kSword, "orcWolf", false, 10, 10},
                      MeleeCase{"dead soldier sword", "elfHeavyInfantry", kSword, "orcWolf", true, 0, 0},
                      MeleeCase{"dwarf axe on arachnid", "dwarf", kSword, "arachnid", false, 10, 10},
                      MeleeCase{"dwarf axe on archer", "dwarf", kSword, "orcArcher", false, 10, 10},
                      MeleeCase{"dead dwarf axe", "dwarf", kSword, "cockroach", true, 10, 10},
                      MeleeCase{"orc blade on hero", "orcInfantry", kSword, "hero", false, 10, 10},
                      MeleeCase{"orc blade on dwarf", "orcArcher", kSword, "dwarf", false, 10, 10},
                      MeleeCase{"orc blade on soldier", "orcWolf", kSword, "elfLightInfantry", false, 10, 10},
                      MeleeCase{"orc blade on monster", "orcInfantry", kSword, "cockroach", false, 0, 0},
                      MeleeCase{"claw on hero", "cockroach", kClaw, "hero", false, 18, 24},
                      MeleeCase{"claw on soldier", "arachnid", kClaw, "elfHeavyInfantry", false, 18, 24},
                      MeleeCase{"claw on dwarf", "cockroach", kClaw, "dwarf", false, 0, 0},
                      MeleeCase{"claw on orc", "arachnid", kClaw, "orcInfantry", false, 0, 0},
                      MeleeCase{"dead monster claw", "cockroach", kClaw, "hero", true, 0, 0}),
    [](const auto& info) { return TestName(info.param.name); });

struct ShotCase {
  const char* name;
  const char* shooter;
  const char* target;
  float least, most;
  bool struck;  // the arrow is gone at once, or flies on through the target
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class ArrowHit : public ::testing::TestWithParam<ShotCase> {
 protected:
  // Arrows in flight: the templates inside the units stay inactive.
  size_t Flying() const {
    return field.engine.FindComponents<Arrow>().size() + field.engine.FindComponents<EnemyArrow>().size();
  }
  void Shoot(engine::SceneObject& shooter) {
    if (auto* hero = shooter.GetComponent<Player>()) hero->FireArrow();
    else shooter.GetComponent<EnemyWarrior>()->FireArrow();
  }
  Battlefield field;
};

TEST_P(ArrowHit, AnArrowThatReachesTheTargetDealsTheTablesDamage) {
  const ShotCase& c = GetParam();
  engine::SceneObject& shooter = field.Spawn(c.shooter, 0, 0);
  engine::SceneObject& target = field.Spawn(c.target, 0, 5);
  field.Step();
  Behaviour(shooter).SetEnabled(false);
  const float before = Energy(target);
  Shoot(shooter);
  ASSERT_EQ(Flying(), 1u);
  field.Step(15);  // 9 units of flight
  const float dealt = before - Energy(target);
  EXPECT_GE(dealt, c.least);
  EXPECT_LE(dealt, c.most);
  EXPECT_EQ(Flying(), c.struck ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, ArrowHit,
                         ::testing::Values(ShotCase{"hero arrow on orc", "hero", "orcInfantry", 50, 101, true},
                                           ShotCase{"hero arrow on monster", "hero", "arachnid", 50, 101, true},
                                           ShotCase{"hero arrow through soldier", "hero", "elfLightInfantry", 0, 0, false},
                                           ShotCase{"hero arrow through dwarf", "hero", "dwarf", 0, 0, false},
                                           ShotCase{"orc arrow on hero", "orcArcher", "hero", 10, 10, true},
                                           ShotCase{"orc arrow on soldier", "orcArcher", "humanHeavyCavalry", 10, 10, true},
                                           ShotCase{"orc arrow on monster", "orcArcher", "cockroach", 30, 30, true},
                                           ShotCase{"orc arrow through dwarf", "orcArcher", "dwarf", 0, 0, false},
                                           ShotCase{"orc arrow through orc", "orcArcher", "orcWolf", 0, 0, false}),
                         [](const auto& info) { return TestName(info.param.name); });

// Aimed down, an archer's arrow passes through a dwarf, then stops in the
// ground and lies there for 5 seconds; a wall that is not ground does not
// stop it.
TEST(ArrowFlight, PassesThroughADwarfAndAWallThenStopsInTheGround) {
  Battlefield field;
  engine::SceneObject& archer = field.Spawn("orcArcher", 0, 0);
  engine::SceneObject& dwarf = field.Spawn("dwarf", 0, 2.5f, 180);
  engine::SceneObject& wall = field.engine.CreateObject("Wall");
  wall.GetTransform().SetPosition(Vec3(0, 1, 4.5f));
  wall.AddComponent<engine::BoxCollider>().size = Vec3(4, 2, 0.2f);
  field.Step();
  Behaviour(archer).SetEnabled(false);
  Behaviour(dwarf).SetEnabled(false);
  archer.GetTransform().SetEulerAngles(Vec3(12, 0, 0));  // pitched down
  archer.GetComponent<EnemyWarrior>()->FireArrow();
  field.Step(50);

  std::vector<EnemyArrow*> flying = field.engine.FindComponents<EnemyArrow>();
  ASSERT_EQ(flying.size(), 1u) << "the arrow was stopped by the dwarf or the wall";
  engine::Ref<engine::SceneObject> arrow = &flying[0]->GameObject();
  const Vec3 lying = arrow->GetTransform().Position();
  EXPECT_GT(lying.z, 5.0f) << "stopped before the wall";
  EXPECT_LT(lying.y, 0.3f);
  EXPECT_EQ(arrow->GetComponent<engine::Rigidbody>()->velocity, Vec3(0));
  EXPECT_EQ(Energy(dwarf), 100);

  field.Step(50);
  EXPECT_EQ(arrow->GetTransform().Position(), lying) << "it moved after stopping";
  field.Step(150);  // it landed about 0.2 s after the shot
  ASSERT_TRUE(arrow) << "gone before 5 s on the ground";
  field.Step(25);
  EXPECT_FALSE(arrow);
}

}  // namespace
}  // namespace hammerhold
