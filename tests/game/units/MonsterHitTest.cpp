// A monster's hit reaction: while it plays the monster neither applies
// damage nor moves; hits meanwhile are applied together once it ends.
#include <gtest/gtest.h>

#include "Battlefield.h"
#include "UnitProbe.h"

namespace hammerhold {
namespace {

TEST(MonsterHitReaction, HoldsDamageAndMovementUntilItEndsThenTakesTheSum) {
  Battlefield field;
  engine::SceneObject& monster = field.Spawn("cockroach", 0, 0);
  field.Spawn("hero", 0, 12);  // in range: a free monster runs at it
  field.Step();
  Hurt(monster, 10);
  field.Step();
  ASSERT_EQ(AnimatorState(monster), "getHit");
  ASSERT_EQ(Energy(monster), 90);
  const engine::Vec2 stunnedAt = Ground(monster);

  int steps = 0;
  for (; Energy(monster) == 90 && steps < 100; ++steps) {
    if (steps < 3) Hurt(monster, 5);
    field.Step();
    if (Energy(monster) == 90) {
      EXPECT_EQ(Ground(monster), stunnedAt) << "moved during its hit reaction";
    }
  }
  EXPECT_EQ(Energy(monster), 75) << "the hits were not applied as one sum";
  const int reactionSteps = static_cast<int>(0.5 / Battlefield::kFrame);  // length of the hit clip
  EXPECT_GE(steps, reactionSteps - 1) << "damage applied during the reaction";
  EXPECT_LE(steps, reactionSteps + 2);
  EXPECT_EQ(AnimatorState(monster), "getHit") << "the sum starts a new reaction";

  field.Step(reactionSteps + 10);
  EXPECT_EQ(Energy(monster), 75);
  EXPECT_GT(glm::length(Ground(monster) - stunnedAt), 0.5f) << "does not run at the hero once free";
}

}  // namespace
}  // namespace hammerhold
