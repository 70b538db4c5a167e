// The damage rules every kind shares: hits add up until the unit's own step,
// which applies the sum at once; reaching exactly 0 kills.
#include <gtest/gtest.h>

#include "Battlefield.h"
#include "UnitProbe.h"

namespace hammerhold {
namespace {

// Puts each prefab in the table through the same four checks, with one test instance per prefab
// and check. Lone() spawns the unit and steps once; the tests then queue hits with Hurt, advance
// the field and read energy, registration and lifetime back. Because hits only take effect in a
// step, the number of steps between Hurt and a read is part of what is tested.
struct Kind {
  const char* prefab;
  float destroyDelay;  // seconds after death; below 0: the body stays
};

const Kind kKinds[] = {{"hero", -1},         {"elfLightInfantry", 5}, {"elfHeavyInfantry", 5},
                       {"humanHeavyCavalry", 5}, {"dwarf", 5},        {"orcInfantry", 3},
                       {"orcWolf", 3},       {"orcArcher", 3},        {"cockroach", 5},
                       {"arachnid", 5}};

class EveryKind : public ::testing::TestWithParam<Kind> {
 protected:
  // Alone on the plain, started and registered.
  engine::SceneObject& Lone() {
    engine::SceneObject& unit = field.Spawn(GetParam().prefab, 0, 0);
    field.Step();
    return unit;
  }
  Battlefield field;
};

TEST_P(EveryKind, HitsBetweenTwoStepsAreTakenAsOneSumInTheNextStep) {
  engine::SceneObject& unit = Lone();
  Hurt(unit, 5);
  // The three hits add up to 20.5, so 100 becomes 79.5, a value that still shows the half point.
  Hurt(unit, 7.5f);
  Hurt(unit, 8);
  EXPECT_EQ(Energy(unit), 100) << "applied before the unit's step";
  field.Step();
  EXPECT_FLOAT_EQ(Energy(unit), 79.5f);
  // Thirty steps without a new hit show that the sum is cleared once applied.
  field.Step(30);
  EXPECT_FLOAT_EQ(Energy(unit), 79.5f) << "the sum was applied more than once";
  EXPECT_TRUE(Listed(field.canvas, unit));
}

TEST_P(EveryKind, DamageToExactlyZeroKillsAndUnregistersInThatStep) {
  engine::SceneObject& unit = Lone();
  Energy(unit) = 30;
  for (int i = 0; i < 3; ++i) Hurt(unit, 10);
  field.Step();
  EXPECT_LE(Energy(unit), 0);
  EXPECT_FALSE(Listed(field.canvas, unit));
  EXPECT_FALSE(unit.GetComponent<engine::CharacterController>()->Enabled()) << "the dead still collide";

  // Whatever level the unit died at is the reference, so a later hit of 50 must leave it
  // unchanged.
  const float dead = Energy(unit);
  Hurt(unit, 50);
  field.Step();
  EXPECT_EQ(Energy(unit), dead) << "damage applied to a dead unit";
  EXPECT_FALSE(Listed(field.canvas, unit));
}

TEST_P(EveryKind, TheDeadAreDestroyedAfterTheirKindsDelay) {
  // The Ref turns false when the object is destroyed, which a plain reference could not show.
  engine::Ref<engine::SceneObject> unit = &Lone();
  Hurt(*unit, 100);
  field.Step();
  const float delay = GetParam().destroyDelay;
  // Stops five frames short of the delay, and the ten frames below then cross it. A negative delay
  // is watched for about 10 s instead, and that body must still exist at the end.
  field.Step(static_cast<int>((delay < 0 ? 10 : delay) / Battlefield::kFrame) - 5);
  ASSERT_TRUE(unit) << "gone before its delay";
  field.Step(10);
  EXPECT_EQ(static_cast<bool>(unit), delay < 0);
}

TEST_P(EveryKind, HalfAPointLeftIsStillAlive) {
  engine::SceneObject& unit = Lone();
  // 30.5 less three hits of 10 leaves 0.5, which must not be rounded down to death.
  Energy(unit) = 30.5f;
  for (int i = 0; i < 3; ++i) Hurt(unit, 10);
  field.Step();
  EXPECT_FLOAT_EQ(Energy(unit), 0.5f);
  EXPECT_TRUE(Listed(field.canvas, unit));
}

INSTANTIATE_TEST_SUITE_P(Combatants, EveryKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.prefab); });

}  // namespace
}  // namespace hammerhold
