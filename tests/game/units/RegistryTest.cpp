// The registry's searches: range, ties, the warrior-before-monster rule.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/controller/CanvasUI.h"
#include "BareController.h"
#include "game/registry/Targets.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"
#include "game/units/MyPlayer.h"

namespace hammerhold {
namespace {

using engine::Vec3;

// Units are listed by hand here, not started, so only their positions count.
class Registry : public ::testing::Test {
 protected:
  // Each unit gets an object of its own, which the engine owns. The caller must still add the
  // returned component to a list before a search can find it.
  template <class T>
  T& Unit(Vec3 at) {
    engine::SceneObject& o = engine.CreateObject("unit");
    o.GetTransform().SetPosition(at);
    return o.AddComponent<T>();
  }
  // Every call creates a new object, so two searches in one test come from different searchers
  // unless the result is kept.
  engine::SceneObject& Searcher(Vec3 at = Vec3(0)) {
    engine::SceneObject& o = engine.CreateObject("searcher");
    o.GetTransform().SetPosition(at);
    return o;
  }

  // Must stay declared before canvas, whose initializer uses it; members are initialized in order
  // of declaration.
  engine::Engine engine;
  CanvasUI& canvas = BareController(engine);
};

struct RangeCase {
  const char* name;
  Vec3 at;
  bool found;
};

// Registry is already a test fixture, so the parameter comes in through WithParamInterface rather
// than a second fixture base.
class RegistryRange : public Registry, public ::testing::WithParamInterface<RangeCase> {};

// A warrior and an ally stand at the same spot, so both searches have to agree on the limit.
TEST_P(RegistryRange, FindsOnlyUnitsStrictlyCloserThan30InThreeDimensions) {
  canvas.AddToPlayerList(&Unit<MyPlayer>(GetParam().at));
  canvas.AddToEnemyList(&Unit<EnemyWarrior>(GetParam().at));
  EXPECT_EQ(canvas.FindTargetPlayer(Searcher()).has_value(), GetParam().found);
  EXPECT_EQ(canvas.FindTargetEnemy(Searcher()).has_value(), GetParam().found);
}

// The two raised cases show that height counts: (25, 20, 0) is about 32.0 away and out of range
// although only 25 along the ground, while (10, 20, 0) is about 22.4 away and found.
INSTANTIATE_TEST_SUITE_P(Distances, RegistryRange,
                         ::testing::Values(RangeCase{"Exactly30", Vec3(30, 0, 0), false},
                                           RangeCase{"Just inside", Vec3(0, 0, 29.99f), true},
                                           RangeCase{"HigherAndFar", Vec3(25, 20, 0), false},
                                           RangeCase{"HigherButNear", Vec3(10, 20, 0), true}),
                         [](const auto& info) {
                           // Test names may not contain spaces, so "Just inside" becomes
                           // "Justinside".
                           std::string n = info.param.name;
                           n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                           return n;
                         });

TEST_F(Registry, EmptyListsFindNothing) {
  EXPECT_FALSE(canvas.FindTargetPlayer(Searcher()));
  EXPECT_FALSE(canvas.FindTargetEnemy(Searcher()));
}

TEST_F(Registry, NearestWinsAndTheFirstRegisteredWinsATie) {
  // The unit at 12 is registered first, so list order alone cannot make the right one win. The
  // other two are both exactly 5 away and differ only in their order of registration.
  MyPlayer& far = Unit<MyPlayer>(Vec3(12, 0, 0));
  MyPlayer& first = Unit<MyPlayer>(Vec3(0, 0, 5));
  MyPlayer& second = Unit<MyPlayer>(Vec3(-5, 0, 0));
  for (MyPlayer* u : {&far, &first, &second}) canvas.AddToPlayerList(u);
  auto target = canvas.FindTargetPlayer(Searcher());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->player.Get(), &first);
  EXPECT_FLOAT_EQ(target->distance, 5);

  // With the winner off the list, the other unit at distance 5 has to be the answer, not the
  // earlier registered one at 12.
  canvas.RemoveFromPlayerList(&first);
  EXPECT_EQ(canvas.FindTargetPlayer(Searcher())->player.Get(), &second);
}

TEST_F(Registry, MonsterNearerThanWarriorWinsButAWarriorWinsAtEqualDistance) {
  EnemyWarrior& warrior = Unit<EnemyWarrior>(Vec3(10, 0, 0));
  Monster& nearMonster = Unit<Monster>(Vec3(0, 0, 8));
  canvas.AddToEnemyList(&warrior);
  canvas.AddToMonsterList(&nearMonster);
  auto target = canvas.FindTargetEnemy(Searcher());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->monster.Get(), &nearMonster);
  // Only the winner's reference is set, so x() and z() below read the monster's position, 0 and 8.
  EXPECT_FALSE(target->enemyWarrior);
  EXPECT_FLOAT_EQ(target->distance, 8);
  EXPECT_FLOAT_EQ(target->x(), 0);
  EXPECT_FLOAT_EQ(target->z(), 8);

  // The monster is now 10 away like the warrior, but on the opposite side, so the sign of x also
  // tells which of them was chosen. It is not registered again; the search must see its new
  // position.
  nearMonster.GetTransform().SetPosition(Vec3(-10, 0, 0));
  target = canvas.FindTargetEnemy(Searcher());
  EXPECT_EQ(target->enemyWarrior.Get(), &warrior);
  EXPECT_FALSE(target->monster);
  EXPECT_FLOAT_EQ(target->x(), 10);
}

// The same warrior is listed twice. Removing the unlisted one changes nothing, and a single
// removal of the other takes one entry, leaving a count of 1 and a unit that can still be found.
TEST_F(Registry, RemovingTakesTheFirstOccurrenceAndIgnoresUnlistedUnits) {
  EnemyWarrior& a = Unit<EnemyWarrior>(Vec3(1, 0, 0));
  EnemyWarrior& b = Unit<EnemyWarrior>(Vec3(2, 0, 0));
  canvas.AddToEnemyList(&a);
  canvas.AddToEnemyList(&a);
  canvas.RemoveFromEnemyList(&b);
  canvas.RemoveFromEnemyList(&a);
  EXPECT_EQ(canvas.listEnemyWarrior.Count(), 1u);
  EXPECT_EQ(canvas.FindTargetEnemy(Searcher())->enemyWarrior.Get(), &a);
}

TEST_F(Registry, SearchesTakeTheListLocksAgainUnderTheRoomLogicsNestedLocks) {
  canvas.AddToPlayerList(&Unit<MyPlayer>(Vec3(3, 0, 0)));
  canvas.AddToMonsterList(&Unit<Monster>(Vec3(4, 0, 0)));
  // These three locks are held until the test ends, while the searches below take list locks on
  // the same thread. If a lock could not be taken again by its holder, the test would likely hang
  // instead of failing an expectation.
  auto allies = canvas.listBasePlayer.Acquire();
  auto monsters = canvas.listMonsters.Acquire();
  auto enemies = canvas.listEnemyWarrior.Acquire();
  EXPECT_TRUE(canvas.FindTargetPlayer(Searcher()));
  EXPECT_TRUE(canvas.FindTargetEnemy(Searcher()));
}

TEST(TargetEnemyPosition, ReadsZeroWithNeitherReferenceSetOrAlive) {
  EXPECT_FLOAT_EQ(TargetEnemy{}.x(), 0);
  EXPECT_FLOAT_EQ(TargetEnemy{}.z(), 0);
  engine::Engine engine;
  engine::SceneObject& o = engine.CreateObject("orc");
  o.GetTransform().SetPosition(Vec3(4, 0, 7));
  // The fields are warrior, monster and distance; with no monster set, the position comes from the
  // warrior.
  TargetEnemy target{&o.AddComponent<EnemyWarrior>(), nullptr, 1};
  EXPECT_FLOAT_EQ(target.z(), 7);
  engine.Destroy(&o);
  // After the destroy request and a frame of zero length the reference leads to no live unit, so x
  // reads 0 and not the last position, 4.
  engine.Frame(0.0);
  EXPECT_FLOAT_EQ(target.x(), 0);
}

}  // namespace
}  // namespace hammerhold
