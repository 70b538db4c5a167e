// Twenty orcs against twenty soldiers on a plain, until one side is gone.
#include <gtest/gtest.h>

#include <map>

#include "game/registry/Targets.h"
#include "game/units/MyPlayer.h"
#include "Battlefield.h"

namespace hammerhold {
namespace {

// Records when each unit was first seen dead and checks its removal from then on. After every step
// the test collects new deaths, confirms that they have left their list, and compares the age of
// all recorded deaths with the destroy delay. It then searches from three points to see that a
// returned target still exists. The loop ends when either list is empty or the time limit is
// reached.
struct Fallen {
  engine::Ref<engine::SceneObject> object;
  double diedAt;
  float destroyDelay;
};

TEST(Skirmish, TwentyOrcsAgainstTwentySoldiersFightUntilOneSideIsGone) {
  Battlefield field;
  std::vector<engine::Ref<EnemyWarrior>> orcs;
  std::vector<engine::Ref<MyPlayer>> soldiers;
  for (int i = 0; i < 20; ++i) {
    const float x = (i % 10) * 2.5f - 11, row = (i / 10) * 2.5f;
    orcs.push_back(field.Spawn("orcInfantry", x, 12 + row, 180).GetComponent<EnemyWarrior>());
    soldiers.push_back(field.Spawn("elfLightInfantry", x, -12 - row).GetComponent<MyPlayer>());
  }
  // Carries no unit component, so it serves only as a place to search from.
  engine::SceneObject& probe = field.engine.CreateObject("probe");
  field.Step();  // every unit registers as it starts
  ASSERT_EQ(field.canvas.listEnemyWarrior.Count(), 20u);
  ASSERT_EQ(field.canvas.listBasePlayer.Count(), 20u);

  std::map<const void*, Fallen> fallen;
  const double kLimit = 240;
  while (field.engine.time.Elapsed() < kLimit && field.canvas.listEnemyWarrior.Count() > 0 &&
         field.canvas.listBasePlayer.Count() > 0) {
    field.Step();
    const double now = field.engine.time.Elapsed();
    // A unit that died this step has already left its list.
    auto check = [&](auto& units, auto& list, float delay) {
      for (auto& ref : units) {
        auto* unit = ref.Get();
        // Skips units already destroyed, whose Ref is null, and those still alive.
        if (!unit || unit->energy > 0) continue;
        // emplace succeeds only the first time a unit is seen dead, so diedAt keeps the time of
        // that step and the list is checked once per death.
        if (fallen.emplace(unit, Fallen{&unit->GameObject(), now, delay}).second) {
          auto lock = list.Acquire();
          for (auto& entry : list.Entries()) ASSERT_NE(entry.Get(), unit) << "a dead unit is still listed";
        }
      }
    };
    check(orcs, field.canvas.listEnemyWarrior, 3);
    check(soldiers, field.canvas.listBasePlayer, 5);
    for (auto& [unit, f] : fallen) {
      // The 0.05 s on either side allow for the step length. An orc that died at 10 s must exist
      // before 12.95 s and be gone after 13.05 s; in between both are accepted.
      if (now < f.diedAt + f.destroyDelay - 0.05) {
        ASSERT_TRUE(f.object) << "destroyed before its delay";
      }
      if (now > f.diedAt + f.destroyDelay + 0.05) {
        ASSERT_FALSE(f.object) << "not destroyed after its delay";
      }
    }
    // Searches from anywhere on the field never return a destroyed unit.
    for (float x : {-10.0f, 0.0f, 10.0f}) {
      probe.GetTransform().SetPosition(engine::Vec3(x, 1, 0));
      if (auto t = field.canvas.FindTargetPlayer(probe)) {
        ASSERT_TRUE(t->player);
      }
      if (auto t = field.canvas.FindTargetEnemy(probe)) {
        ASSERT_TRUE(t->enemyWarrior || t->monster);
      }
    }
  }
  // Read after the loop because running out of time also ends it, and then neither side is gone.
  const bool orcsGone = field.canvas.listEnemyWarrior.Count() == 0;
  const bool soldiersGone = field.canvas.listBasePlayer.Count() == 0;
  EXPECT_TRUE(orcsGone || soldiersGone) << "no side won within " << kLimit << " s";
  // The losing side alone accounts for 20 deaths, so fewer would mean units left their list
  // without being seen dead.
  EXPECT_GE(fallen.size(), 20u);
}

}  // namespace
}  // namespace hammerhold
