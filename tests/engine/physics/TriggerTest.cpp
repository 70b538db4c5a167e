/*
 * Checks which trigger enters and leaves the physics steps deliver, to which side, and how often.
 * A test builds a small scene, hangs a TriggerLog on the objects it watches, advances whole
 * physics steps with Step and compares the names written down. The comparisons are of whole
 * ordered lists, so a repeated or missing event fails as surely as a wrong one. A list keeps
 * growing through a test, so later comparisons repeat the earlier events unless the test clears
 * the list first. Controllers and rigid bodies are the moving sides here, plain boxes the static
 * ones.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "PhysicsScene.h"

namespace physicstest {
namespace {

TEST(TriggerTest, ControllerWalkingThroughABoxGetsOneEnterAndOneLeave) {
  Engine engine;
  AddBox(engine, "Ground", {0, -0.5f, 0}, {20, 1, 4});
  SceneObject& volume = AddBox(engine, "Volume", {0, 1, 0}, {1, 2, 1}, true);
  auto& volumeLog = volume.AddComponent<TriggerLog>();
  CharacterController& cc = AddController(engine, "Hero", {-4, 1.08f, 0});
  auto& heroLog = cc.GameObject().AddComponent<TriggerLog>();
  // The downward speed keeps pressing the controller onto the ground, whose top is at y = 0. From
  // x = -4 it ends near x = 4, while the volume covers only -0.5 to 0.5.
  Walk(cc, {4, -1, 0});
  Step(engine, 100);  // 8 units, well past the volume
  ASSERT_GT(cc.GetTransform().Position().x, 3);
  EXPECT_EQ(*volumeLog.events, (Events{"enter Hero", "exit Hero"}));
  EXPECT_EQ(*heroLog.events, (Events{"enter Volume", "exit Volume"}));
}

TEST(TriggerTest, WeaponOnAChildSweptByItsParentsRotationReportsEnterAndLeave) {
  Engine engine;
  CharacterController& owner = AddController(engine, "Owner", {0, 1, 0});
  SceneObject& arm = engine.CreateObject("Arm", &owner.GameObject());
  SceneObject& weapon = engine.CreateObject("Weapon", &arm);
  // The blade sits 1.5 out from the arm's pivot and is 0.8 long, so it sweeps the ring between 1.1
  // and 1.9 from the owner's axis. Nothing moves the weapon's own transform; its motion comes from
  // the arm alone.
  weapon.GetTransform().SetLocalPosition({0, 0, 1.5f});
  auto& blade = weapon.AddComponent<BoxCollider>();
  blade.size = {0.1f, 0.1f, 0.8f};
  blade.isTrigger = true;
  auto& weaponLog = weapon.AddComponent<TriggerLog>();
  CharacterController& target = AddController(engine, "Target", {1.5f, 1, 0});
  auto& targetLog = target.GameObject().AddComponent<TriggerLog>();

  // The arm swings a half turn, as an animation would turn it.
  arm.AddComponent<FixedCall>().call = [&] { arm.GetTransform().Rotate({0, 10, 0}); };
  // 18 steps of 10 degrees: the blade starts at z = 1.5, reaches the target at x = 1.5 after 9
  // steps and ends at z = -1.5, so both the enter and the leave fall within the run.
  Step(engine, 18);
  EXPECT_EQ(*weaponLog.events, (Events{"enter Target", "exit Target"}));
  EXPECT_EQ(*targetLog.events, (Events{"enter Weapon", "exit Weapon"}));
  // Its own controller is no target.
  EXPECT_EQ(owner.GameObject().GetComponent<TriggerLog>(), nullptr);
}

// A unit's hit volume always touches its own capsule; that pair is never
// tested or reported, while the same volume still meets other units.
TEST(TriggerTest, VolumesInAControllersHierarchyNeverPairWithItsCapsule) {
  Engine engine;
  CharacterController& owner = AddController(engine, "Owner", {0, 1, 0});
  SceneObject& hand = engine.CreateObject("Hand", &owner.GameObject());
  SceneObject& weapon = engine.CreateObject("Weapon", &hand);
  weapon.GetTransform().SetLocalPosition({0.5f, 0, 0});
  auto& blade = weapon.AddComponent<BoxCollider>();
  // Centred at x = 0.5, the blade runs from -0.1 to 1.1. It thus covers the owner's own axis at x
  // = 0 and also reaches towards Other at 1.6.
  blade.size = {1.2f, 0.2f, 0.2f};
  blade.isTrigger = true;
  auto& weaponLog = weapon.AddComponent<TriggerLog>();
  auto& ownerLog = owner.GameObject().AddComponent<TriggerLog>();
  auto& otherLog = AddController(engine, "Other", {1.6f, 1, 0}).GameObject().AddComponent<TriggerLog>();
  // Nobody moves, so the overlap with Other lasts through the steps and must still be reported
  // only once.
  Step(engine, 3);
  EXPECT_EQ(*weaponLog.events, (Events{"enter Other"}));
  EXPECT_EQ(*otherLog.events, (Events{"enter Weapon"}));
  EXPECT_TRUE(ownerLog.events->empty());
}

struct ProjectileCase {
  // GoogleTest appends this to the test's name, so it must be unique within the suite and hold
  // only letters, digits and underscores.
  const char* name;
  bool colliderOnChild;  // the collider on a child of the rigid body's object
};

class ProjectileTest : public ::testing::TestWithParam<ProjectileCase> {};

TEST_P(ProjectileTest, FliesThroughEverythingAndReportsWhatItCrosses) {
  Engine engine;
  SceneObject& gate = AddBox(engine, "Gate", {0, 1, 0}, {0.2f, 2, 2}, true);  // thinner than one step's flight
  auto& gateLog = gate.AddComponent<TriggerLog>();
  AddBox(engine, "Wall", {-4, 1, 0}, {0.3f, 4, 4});
  SceneObject& arrow = engine.CreateObject("Arrow");
  arrow.GetTransform().SetPosition({5, 1, 0});
  auto& body = arrow.AddComponent<Rigidbody>();
  body.useGravity = false;
  // 30 units a second is 0.6 a step. The eighth step ends at x = 0.2 and the ninth at -0.4, so the
  // sphere never rests inside the gate, which spans -0.1 to 0.1. Only a test along the path
  // between steps can find it.
  body.velocity = {-30, 0, 0};
  SceneObject& tip = GetParam().colliderOnChild ? engine.CreateObject("Tip", &arrow) : arrow;
  auto& sphere = tip.AddComponent<SphereCollider>();
  sphere.radius = 0.05f;
  sphere.isTrigger = true;
  // The log sits on the rigid body's object in both cases, so it must hear about a collider held
  // by a child. The gate, in turn, is told the name of the object that holds the collider: Arrow
  // or Tip.
  auto& arrowLog = arrow.AddComponent<TriggerLog>();

  Step(engine, 20);  // 12 units
  EXPECT_NEAR(arrow.GetTransform().Position().x, 5 - 12, 1e-3f);
  EXPECT_EQ(*arrowLog.events, (Events{"enter Gate", "exit Gate", "enter Wall", "exit Wall"}));
  const std::string tipName = tip.Name();
  EXPECT_EQ(*gateLog.events, (Events{"enter " + tipName, "exit " + tipName}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectileTest,
                         ::testing::Values(ProjectileCase{"ColliderOnBody", false}, ProjectileCase{"ColliderOnChild", true}),
                         [](const auto& info) { return info.param.name; });

TEST(TriggerTest, ObjectsTeleportedIntoAVolumeEnterAtTheNextStepAndNotOnTheWay) {
  Engine engine;
  SceneObject& volume = AddBox(engine, "Volume", {0, 1, 0}, {2, 2, 2}, true);
  auto& log = volume.AddComponent<TriggerLog>();
  CharacterController& hero = AddController(engine, "Hero", {10, 1, 0});
  SceneObject& stone = engine.CreateObject("Stone");
  stone.GetTransform().SetPosition({10, 5, 0});
  stone.AddComponent<Rigidbody>().useGravity = false;
  stone.AddComponent<SphereCollider>().radius = 0.2f;
  // This step runs with the hero still outside, so the later enter can come only from the
  // teleport.
  Step(engine);
  ASSERT_TRUE(log.events->empty());

  hero.GetTransform().SetPosition({0, 1, 0});
  EXPECT_TRUE(log.events->empty());  // not before the step
  Step(engine);
  EXPECT_EQ(*log.events, (Events{"enter Hero"}));

  // Across the volume in one jump: nothing in between is touched.
  stone.GetTransform().SetPosition({-10, 1, 0});
  Step(engine, 2);
  EXPECT_EQ(*log.events, (Events{"enter Hero"}));

  // Leaving by a jump is reported like walking out, with a single leave at the next step.
  hero.GetTransform().SetPosition({10, 1, 0});
  Step(engine);
  EXPECT_EQ(*log.events, (Events{"enter Hero", "exit Hero"}));
}

// Both other boxes lie inside Volume, one solid and one a trigger, but none of the three has a
// controller or a rigid body, so no pair may form.
TEST(TriggerTest, StaticShapesNeverPairWithoutAMovingSide) {
  Engine engine;
  auto& log = AddBox(engine, "Volume", {0, 1, 0}, {2, 2, 2}, true).AddComponent<TriggerLog>();
  AddBox(engine, "Crate", {0.5f, 1, 0}, {1, 1, 1});
  AddBox(engine, "OtherVolume", {-0.5f, 1, 0}, {1, 1, 1}, true);
  Step(engine, 3);
  EXPECT_TRUE(log.events->empty());
}

// An overlap ends with a leave when a side goes inactive or is disabled; what
// each side hears depends on whether its components are still active.
// Destruction ends it silently.
struct EndCase {
  const char* name;
  std::function<void(Engine&, SceneObject& hero, SceneObject& volume)> end;
  // Only what is heard after the first enter, since the test clears both lists before it calls
  // end. An empty list means that side must hear nothing.
  Events heroHears, volumeHears;
};

class OverlapEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(OverlapEndTest, SendsOneLeaveAndEntersAgainOnReturn) {
  Engine engine;
  SceneObject& volume = AddBox(engine, "Volume", {0, 1, 0}, {2, 2, 2}, true);
  auto& volumeLog = volume.AddComponent<TriggerLog>();
  SceneObject& hero = AddController(engine, "Hero", {0, 1, 0}).GameObject();
  // Copies the shared pointer, not a reference to the component: HeroDestroyed takes the log away
  // with its object, and the list must still be readable afterwards. The volume is not destroyed
  // in the cases, so a reference to its log is enough.
  const auto heroEvents = hero.AddComponent<TriggerLog>().events;
  Step(engine);
  ASSERT_EQ(*volumeLog.events, (Events{"enter Hero"}));
  volumeLog.events->clear();
  heroEvents->clear();

  GetParam().end(engine, hero, volume);
  // Several steps, so that a leave sent again on a later step would show up as an extra event.
  Step(engine, 3);
  EXPECT_EQ(*heroEvents, GetParam().heroHears);
  EXPECT_EQ(*volumeLog.events, GetParam().volumeHears);
}

// A deactivated object's own log is inactive and misses the leave, while the other side hears it.
// Disabling just the collider or controller leaves both logs active, so both hear it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapEndTest,
    ::testing::Values(
        EndCase{"HeroDeactivated", [](Engine&, SceneObject& h, SceneObject&) { h.SetActive(false); }, {}, {"exit Hero"}},
        EndCase{"VolumeDeactivated", [](Engine&, SceneObject&, SceneObject& v) { v.SetActive(false); }, {"exit Volume"}, {}},
        EndCase{"ControllerDisabled",
                [](Engine&, SceneObject& h, SceneObject&) { h.GetComponent<CharacterController>()->SetEnabled(false); },
                {"exit Volume"},
                {"exit Hero"}},
        EndCase{"VolumeColliderDisabled",
                [](Engine&, SceneObject&, SceneObject& v) { v.GetComponent<BoxCollider>()->SetEnabled(false); },
                {"exit Volume"},
                {"exit Hero"}},
        EndCase{"HeroDestroyed", [](Engine& e, SceneObject& h, SceneObject&) { e.Destroy(&h); }, {}, {}},
        EndCase{"DeactivatedAndBack",
                [](Engine& e, SceneObject& h, SceneObject&) {
                  h.SetActive(false);
                  // A step passes while the hero is off, so the overlap has ended before it
                  // returns. The hero missed the leave and hears only the new enter; the volume
                  // hears both.
                  Step(e);
                  h.SetActive(true);
                },
                {"enter Volume"},
                {"exit Hero", "enter Hero"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
