// A monster's damage against its attack clip: each claw strikes once in
// each attack, at any distance inside the attack range, and never while the
// monster runs in or stands at rest.
#include <gtest/gtest.h>

#include "Battlefield.h"
#include "UnitProbe.h"

namespace hammerhold {
namespace {

struct Watch {
  int hits = 0;              // steps in which the hero lost energy
  int hitsOutOfAttack = 0;   // of those, steps in which the monster was in no attack
  int attacks = 0;           // attacks the monster began
  float dealt = 0;
};

Watch Watching(Battlefield& field, engine::SceneObject& monster, engine::SceneObject& hero, double seconds) {
  Watch w;
  const float start = Energy(hero);
  float last = start;
  Monster& m = *monster.GetComponent<Monster>();
  for (int i = 0; i < static_cast<int>(seconds / Battlefield::kFrame); ++i) {
    const bool attacking = m.IsAttacking();
    field.Step();
    if (Energy(hero) < last) {
      ++w.hits;
      // The hero applies a hit in its own step after the claw entered.
      if (!attacking && !m.IsAttacking()) ++w.hitsOutOfAttack;
    }
    last = Energy(hero);
  }
  w.attacks = m.AttackNumber();
  w.dealt = start - last;
  return w;
}

class MonsterClaws : public ::testing::TestWithParam<float> {};

TEST_P(MonsterClaws, StrikeOnceEachPerAttackAtAnyDistanceInRange) {
  Battlefield field;
  engine::SceneObject& monster = field.Spawn("cockroach", 0, 0);
  engine::SceneObject& hero = field.Spawn("hero", 0, GetParam(), 180);
  const Watch w = Watching(field, monster, hero, 3.5);  // two attacks of 1.8 s, the second under way
  EXPECT_GE(w.attacks, 2);
  EXPECT_GT(w.dealt, 0) << "no damage in 3.5 s at " << GetParam();
  EXPECT_EQ(w.hitsOutOfAttack, 0);
  EXPECT_LE(w.hits, 2 * w.attacks) << "a claw struck twice in one attack";
  EXPECT_GE(w.hits, 2 * (w.attacks - 1)) << "a claw missed a target standing in range";
  EXPECT_LE(w.dealt, 24.0f * w.hits);
}

INSTANTIATE_TEST_SUITE_P(Distances, MonsterClaws, ::testing::Values(1.2f, 1.42f, 1.7f, 1.95f));

TEST(MonsterClaws, DealNothingWhileRunningIn) {
  Battlefield field;
  engine::SceneObject& monster = field.Spawn("arachnid", 0, 0);
  engine::SceneObject& hero = field.Spawn("hero", 0, 10, 180);
  const float full = Energy(hero);
  Monster& m = *monster.GetComponent<Monster>();
  int steps = 0;
  for (; m.AttackNumber() == 0 && steps < 200; ++steps) {
    field.Step();
    ASSERT_EQ(Energy(hero), full) << "hit before any attack, step " << steps;
  }
  EXPECT_EQ(m.AttackNumber(), 1) << "never came close enough to attack";
}

}  // namespace
}  // namespace hammerhold
