// The registry's searches against a plain walk of its lists, on random
// layouts full of ties, while units move, change parents, leave and come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/controller/CanvasUI.h"
#include "game/registry/Targets.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"
#include "game/units/MyPlayer.h"

namespace hammerhold {
namespace {

using engine::Vec3;

// The searches as the lists define them: every entry in order, strictly
// nearer than the range (the registry's is 30) and than the best so far.
template <class T>
void Walk(const UnitList<T>& list, const Vec3& from, float& best, T*& found, float range = 30) {
  for (const engine::Ref<T>& entry : list.Entries()) {
    T* unit = entry.Get();
    if (!unit) continue;
    const float d = engine::Distance(from, unit->GetTransform().Position());
    if (d < range && d < best) {
      best = d;
      found = unit;
    }
  }
}

struct Expected {
  const void* unit = nullptr;
  float distance = 0;
};

Expected WalkPlayers(const CanvasUI& canvas, const Vec3& from) {
  float best = std::numeric_limits<float>::max();
  IPlayer* found = nullptr;
  Walk(canvas.listBasePlayer, from, best, found);
  return {found, found ? best : 0};
}

Expected WalkEnemies(const CanvasUI& canvas, const Vec3& from) {
  float best = std::numeric_limits<float>::max();
  EnemyWarrior* warrior = nullptr;
  Monster* monster = nullptr;
  Walk(canvas.listEnemyWarrior, from, best, warrior);
  Walk(canvas.listMonsters, from, best, monster);
  if (monster) return {monster, best};
  return {warrior, warrior ? best : 0};
}

template <class T>
T& Unstarted(T& component) {
  component.SetEnabled(false);
  return component;
}

class RegistrySearch : public ::testing::TestWithParam<unsigned> {
 protected:
  // Half-integer coordinates, half of them crowded into a small square: many
  // units share a distance, also across the cells of any grid.
  Vec3 Spot() {
    std::uniform_int_distribution<int> wide(-72, 72), crowd(-20, 20), pick(0, 9);
    const float heights[] = {0, 0, 0, 0, 0, 0, 3, 4, 20, -12};
    const bool crowded = pick(rng) < 5;
    Vec3 p(0.5f * (crowded ? crowd(rng) : wide(rng)), heights[pick(rng)], 0.5f * (crowded ? crowd(rng) : wide(rng)));
    switch (pick(rng)) {
      case 0:
        p.x += 0.1f * pick(rng);
        break;  // off the lattice
      case 1:
        p.z += 30;
        break;  // often exactly 30 from another
      default:
        break;
    }
    return p;
  }

  // Positions the grid cannot hold: far off, or not a number.
  Vec3 Stray() {
    std::uniform_int_distribution<int> pick(0, 3);
    switch (pick(rng)) {
      case 0:
        return Vec3(5e6f, 0, 0);
      case 1:
        return Vec3(9e5f, 0, -9e5f);
      case 2:
        return Vec3(std::nanf(""), 0, 0);
      default:
        return Vec3(0, std::numeric_limits<float>::infinity(), 0);
    }
  }

  template <class T>
  T& NewUnit() {
    engine::SceneObject& o = engine.CreateObject("unit");
    o.GetTransform().SetPosition(Spot());
    T& unit = Unstarted(o.AddComponent<T>());  // listed by hand
    units.push_back(&unit);
    return unit;
  }

  void Enlist(engine::Component* unit) {
    if (auto* ally = dynamic_cast<IPlayer*>(unit)) canvas.AddToPlayerList(ally);
    if (auto* orc = dynamic_cast<EnemyWarrior*>(unit)) canvas.AddToEnemyList(orc);
    if (auto* beast = dynamic_cast<Monster*>(unit)) canvas.AddToMonsterList(beast);
  }
  void Discharge(engine::Component* unit) {
    if (auto* ally = dynamic_cast<IPlayer*>(unit)) canvas.RemoveFromPlayerList(ally);
    if (auto* orc = dynamic_cast<EnemyWarrior*>(unit)) canvas.RemoveFromEnemyList(orc);
    if (auto* beast = dynamic_cast<Monster*>(unit)) canvas.RemoveFromMonsterList(beast);
  }

  // All three lists under their locks, in order.
  void ClearAsTheRoomChangeDoes() {
    auto allies = canvas.listBasePlayer.Acquire();
    auto beasts = canvas.listMonsters.Acquire();
    auto orcs = canvas.listEnemyWarrior.Acquire();
    canvas.listBasePlayer.Clear();
    canvas.listMonsters.Clear();
    canvas.listEnemyWarrior.Clear();
  }

  // One random change of the kind a step can bring.
  void Change() {
    std::uniform_int_distribution<size_t> which(0, units.size() - 1);
    std::uniform_int_distribution<int> kind(0, 99);
    engine::Component* unit = units[which(rng)];
    engine::Transform& t = unit->GetTransform();
    const int k = kind(rng);
    if (k < 40)
      t.SetPosition(Spot());
    else if (k < 50)
      t.SetPosition(t.Position() + Vec3(0.1f, 0, -0.05f));  // a stride
    else if (k < 55)
      t.SetLocalPosition(Stray());
    else if (k < 62)
      unit->GameObject().SetParent(&carrier, k % 2 == 0);
    else if (k < 68)
      unit->GameObject().SetParent(nullptr, k % 2 == 0);
    else if (k < 74)
      carrier.GetTransform().SetPosition(Spot());  // moves whatever it carries
    else if (k < 80)
      carrier.GetTransform().SetLocalEulerAngles(Vec3(0, 90.0f * (k % 4), 0));
    else if (k < 88)
      Discharge(unit);
    else if (k < 96)
      Enlist(unit);  // sometimes a second time
    else if (k < 97) {
      // Gone while listed, which the game never does: still never found.
      engine.Destroy(&unit->GameObject());
      engine.Frame(0.02);
      units.erase(std::find(units.begin(), units.end(), unit));
    } else if (k < 98) {
      ClearAsTheRoomChangeDoes();
    } else {
      engine::Component& fresh = NewUnit<MyPlayer>();
      Enlist(&fresh);
    }
  }

  // With a memo, the search that remembers its last answers.
  void ExpectSameAsWalk(const Vec3& at, SearchMemo* memo = nullptr) {
    searcher.GetTransform().SetPosition(at);
    const Vec3 from = searcher.GetTransform().Position();

    const Expected player = WalkPlayers(canvas, from);
    const std::optional<TargetPlayer> foundPlayer =
        memo ? canvas.FindTargetPlayer(searcher, *memo) : canvas.FindTargetPlayer(searcher);
    ASSERT_EQ(foundPlayer.has_value(), player.unit != nullptr);
    if (foundPlayer) {
      EXPECT_EQ(foundPlayer->player.Get(), player.unit);
      EXPECT_EQ(foundPlayer->distance, player.distance);
    }

    const Expected enemy = WalkEnemies(canvas, from);
    const std::optional<TargetEnemy> foundEnemy =
        memo ? canvas.FindTargetEnemy(searcher, *memo) : canvas.FindTargetEnemy(searcher);
    ASSERT_EQ(foundEnemy.has_value(), enemy.unit != nullptr);
    if (foundEnemy) {
      const void* unit = foundEnemy->enemyWarrior ? static_cast<const void*>(foundEnemy->enemyWarrior.Get())
                                                  : static_cast<const void*>(foundEnemy->monster.Get());
      EXPECT_EQ(unit, enemy.unit);
      EXPECT_EQ(foundEnemy->distance, enemy.distance);
      EXPECT_NE(!foundEnemy->enemyWarrior, !foundEnemy->monster);
    }
  }

  std::mt19937 rng{GetParam()};
  engine::Engine engine;
  CanvasUI& canvas = Unstarted(engine.CreateObject("canvas").AddComponent<CanvasUI>());
  engine::SceneObject& searcher = engine.CreateObject("searcher");
  engine::SceneObject& carrier = engine.CreateObject("carrier");
  std::vector<engine::Component*> units;
};

TEST_P(RegistrySearch, FindsWhatAWalkOfTheListsFinds) {
  for (int i = 0; i < 60; ++i) Enlist(&NewUnit<MyPlayer>());
  for (int i = 0; i < 40; ++i) Enlist(&NewUnit<EnemyWarrior>());
  for (int i = 0; i < 40; ++i) Enlist(&NewUnit<Monster>());
  for (int round = 0; round < 1500; ++round) {
    Change();
    ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk(round % 50 == 0 ? Stray() : Spot())) << "round " << round;
  }
}

// Searchers that stay put keep memos while units come, go, move, change
// parents, stray off the grid and the lists are cleared: every answer is
// still the walk's, and many come from the memos.
TEST_P(RegistrySearch, MemosAnswerAsTheWalkDoes) {
  for (int i = 0; i < 60; ++i) Enlist(&NewUnit<MyPlayer>());
  for (int i = 0; i < 40; ++i) Enlist(&NewUnit<EnemyWarrior>());
  for (int i = 0; i < 40; ++i) Enlist(&NewUnit<Monster>());
  std::vector<Vec3> posts;
  for (int i = 0; i < 12; ++i) posts.push_back(Spot());
  std::vector<SearchMemo> memos(posts.size());
  uint64_t reused = 0;
  for (int round = 0; round < 1500; ++round) {
    Change();
    for (size_t i = 0; i < posts.size(); ++i) {
      SCOPED_TRACE("round " + std::to_string(round));
      ExpectSameAsWalk(posts[i], &memos[i]);
      if (HasFailure()) return;
    }
  }
  for (const SearchMemo& memo : memos) reused += memo.allies.reused + memo.warriors.reused + memo.monsters.reused;
  EXPECT_GT(reused, 500u);
}

// Searchers that move as units do, each with its memo, while units leave
// and join by the hundred: a memo's last answer, where that unit stands now,
// bounds the next search, also after the unit left or when its node was let go.
TEST_P(RegistrySearch, MemosOfMovingSearchersAnswerAsTheWalkDoes) {
  for (int i = 0; i < 60; ++i) Enlist(&NewUnit<MyPlayer>());
  for (int i = 0; i < 60; ++i) Enlist(&NewUnit<EnemyWarrior>());
  std::vector<Vec3> posts;
  for (int i = 0; i < 12; ++i) posts.push_back(Spot());
  std::vector<SearchMemo> memos(posts.size());
  std::uniform_real_distribution<float> stride(-0.4f, 0.4f);
  std::uniform_int_distribution<size_t> which(0, units.size() - 1);
  for (int round = 0; round < 400; ++round) {
    Change();
    for (int i = 0; i < 3; ++i) {  // far more leave and join than Change makes them
      engine::Component* unit = units[which(rng)];
      Discharge(unit);
      if (round % 4 != 0) Enlist(unit);
    }
    for (size_t i = 0; i < posts.size(); ++i) {
      posts[i] += Vec3(stride(rng), 0, stride(rng));
      SCOPED_TRACE("round " + std::to_string(round));
      ExpectSameAsWalk(posts[i], &memos[i]);
      if (HasFailure()) return;
    }
  }
}

// Rooms far apart, one after the other, as door passages fill the lists:
// emptied lists keep their grid, which must follow the next room's units.
TEST_P(RegistrySearch, ListsClearedAndFilledFarOffAnswerAsTheWalkDoes) {
  for (const float x0 : {0.0f, 1000.0f, 2000.0f, 1000.0f, -3000.0f}) {
    for (int i = 0; i < 40; ++i) {
      engine::Component& unit = i % 2 ? static_cast<engine::Component&>(NewUnit<MyPlayer>()) : NewUnit<Monster>();
      unit.GetTransform().SetPosition(unit.GetTransform().Position() + Vec3(x0, 0, 0));
      Enlist(&unit);
    }
    for (int i = 0; i < 60; ++i)
      ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk(Spot() + Vec3(x0 + 80.0f * static_cast<float>(i % 3 - 1), 0, 0)))
          << "room at " << x0 << ", search " << i;
    ClearAsTheRoomChangeDoes();
  }
}

// Lists told beforehand where a room's units will stand, as a door passage
// tells them: units inside and outside the box, a box larger than the grid
// laid out for the last, a point, one too large to lay out, and one told to
// lists that already hold units.
TEST_P(RegistrySearch, ListsTheirUnitsWereForetoldToAnswerAsTheWalkDoes) {
  const float boxes[][4] = {{-10, -10, 10, 10},        {900, -100, 1200, 200}, {2000, 0, 2000, 0},
                            {-5e5f, -5e5f, 5e5f, 5e5f}, {1000, 0, 1010, 10}};
  for (const auto& box : boxes) {
    const Vec3 centre(0.5f * (box[0] + box[2]), 0, 0.5f * (box[1] + box[3]));
    canvas.listBasePlayer.Expect(box[0], box[1], box[2], box[3]);
    canvas.listMonsters.Expect(box[0], box[1], box[2], box[3]);
    for (int i = 0; i < 40; ++i) {
      engine::Component& unit = i % 2 ? static_cast<engine::Component&>(NewUnit<MyPlayer>()) : NewUnit<Monster>();
      unit.GetTransform().SetPosition(unit.GetTransform().Position() + centre);
      Enlist(&unit);
      if (i == 20) {  // a box beyond the grid's left, which must keep its right
        canvas.listBasePlayer.Expect(box[0] - 90, box[1], box[0] - 80, box[1] + 5);
        canvas.listMonsters.Expect(box[0] - 90, box[1], box[0] - 80, box[1] + 5);
      }
    }
    for (int i = 0; i < 60; ++i)
      ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk(Spot() + centre)) << "box at " << centre.x << ", search " << i;
    ClearAsTheRoomChangeDoes();
  }
}

// A list searched beyond the registry's range, so that rows of cells longer
// than a machine word are searched, over sparse rows and wide gaps.
TEST_P(RegistrySearch, SearchesFarBeyondTheRangeAnswerAsTheWalkDoes) {
  std::uniform_int_distribution<int> coord(-150, 150);
  for (int i = 0; i < 50; ++i) {
    MyPlayer& unit = NewUnit<MyPlayer>();
    unit.GetTransform().SetPosition(Vec3(0.5f * coord(rng), 0, 0.25f * coord(rng)));
    Enlist(&unit);
  }
  for (const float range : {40.0f, 65.0f, 130.0f, 400.0f})
    for (int i = 0; i < 40; ++i) {
      const Vec3 from(0.5f * coord(rng), 0, 0.25f * coord(rng));
      float best = std::numeric_limits<float>::max();
      IPlayer* expected = nullptr;
      Walk(canvas.listBasePlayer, from, best, expected, range);
      const auto found = canvas.listBasePlayer.FindNearest(from, range);
      ASSERT_EQ(found.has_value(), expected != nullptr) << "range " << range << ", search " << i;
      if (!found) continue;
      EXPECT_EQ(found->unit, expected);
      EXPECT_EQ(found->distance, best);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RegistrySearch, ::testing::Range(1u, 9u));

// A step as the units take it: each searches, then moves, so the positions
// of the units searched for change between the searches of one step.
TEST_P(RegistrySearch, SeesMovesMadeBetweenTheSearchesOfAStep) {
  for (int i = 0; i < 80; ++i) Enlist(&NewUnit<MyPlayer>());
  for (int i = 0; i < 80; ++i) Enlist(&NewUnit<EnemyWarrior>());
  std::uniform_real_distribution<float> stride(-0.4f, 0.4f);
  for (int step = 0; step < 20; ++step)
    for (engine::Component* unit : units) {
      ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk(unit->GetTransform().Position()));
      unit->GetTransform().SetPosition(unit->GetTransform().Position() + Vec3(stride(rng), 0, stride(rng)));
    }
}

// Units all at one distance round the searcher, in every direction, so that
// they lie in different cells of any grid: the first listed must win.
TEST_P(RegistrySearch, AmongUnitsAllAtOneDistanceTheFirstListedWins) {
  // Integer offsets of exactly these lengths.
  const std::vector<std::pair<int, int>> circles[] = {
      {{5, 0}, {3, 4}, {4, 3}},
      {{13, 0}, {5, 12}, {12, 5}},
      {{25, 0}, {7, 24}, {15, 20}, {20, 15}, {24, 7}},
  };
  std::uniform_int_distribution<int> coord(-40, 40);
  // Centres at every half-unit offset from whole multiples of 4 along x.
  for (int offset = 0; offset < 8; ++offset)
    for (const auto& circle : circles) {
      const Vec3 centre(4.0f * coord(rng) + 0.5f * offset, 0, 0.5f * coord(rng));
      std::vector<Vec3> spots;
      for (auto [a, b] : circle)
        for (int sx : {-1, 1})
          for (int sz : {-1, 1}) {
            spots.push_back(centre + Vec3(sx * a, 0, sz * b));
            spots.push_back(centre + Vec3(sz * b, 0, sx * a));
          }
      std::shuffle(spots.begin(), spots.end(), rng);
      const size_t firstWarrior = units.size();
      for (size_t i = 0; i < spots.size(); ++i) {
        engine::Component& unit = i % 2 ? static_cast<engine::Component&>(NewUnit<Monster>()) : NewUnit<EnemyWarrior>();
        if (i % 3 == 0) {
          engine::Component& ally = NewUnit<MyPlayer>();
          ally.GetTransform().SetPosition(spots[i]);
          Enlist(&ally);
        }
        unit.GetTransform().SetPosition(spots[i]);
        Enlist(&unit);
      }
      ASSERT_NO_FATAL_FAILURE(ExpectSameAsWalk(centre));
      EXPECT_EQ(canvas.FindTargetEnemy(searcher)->enemyWarrior.Get(), units[firstWarrior]);
      canvas.listBasePlayer.Clear();
      canvas.listEnemyWarrior.Clear();
      canvas.listMonsters.Clear();
    }
}

}  // namespace
}  // namespace hammerhold
