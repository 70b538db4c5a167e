#include <gtest/gtest.h>

#include <functional>

#include "PhysicsScene.h"

namespace physicstest {
namespace {

// A controller settled on a wide ground, then a change in the world, then
// a walk. A change away from it leaves it settled (its walk may take the
// flat way), one near it does not; either way the walk must come out
// exactly as when any change anywhere unsettles every controller.
struct Scene {
  Engine engine;
  CharacterController* hero = nullptr;
  CharacterController* other = nullptr;
  SceneObject* ground = nullptr;
  SceneObject* post = nullptr;  // a box standing away from the hero
  SceneObject* vast = nullptr;  // a box too large for the grid's cells, far below
};

struct NearCase {
  const char* name;
  std::function<void(Scene&)> change;
  bool flat;  // whether the walk after it takes the flat way, where the unsettled one sweeps
};

// Small enough for the grid's cells.
const Vec3 kGroundSize{10, 1, 10};

void Replace(Scene& s, SceneObject*& box, Vec3 at, Vec3 size) {
  s.engine.Destroy(box);
  Step(s.engine);
  box = &AddBox(s.engine, "New", at, size);
}

struct Outcome {
  Vec3 position;
  ECollisionFlags flags;
  uint64_t flatMoves;
};

// With `everyone`, a far change the world cannot place (the vast box
// nudged) unsettles every controller before the walk.
Outcome WalkAfter(const NearCase& nc, bool everyone) {
  Scene s;
  auto& world = s.engine.System<PhysicsWorld>();
  s.ground = &AddBox(s.engine, "Ground", {0, -0.5f, 0}, kGroundSize);
  s.post = &AddBox(s.engine, "Post", {20, 1, 20}, {1, 2, 1});
  s.vast = &AddBox(s.engine, "Vast", {0, -500, 0}, {200, 1, 200});
  s.hero = &AddController(s.engine, "Hero", {0, 1.08f, 0});
  s.other = &AddController(s.engine, "Other", {-20, 1.08f, 0});
  Step(s.engine);
  s.hero->Move({0, -0.2f, 0});
  s.other->Move({0, -0.2f, 0});
  s.hero->Move({0.1f, 0, 0});
  nc.change(s);
  Step(s.engine);
  if (everyone) {
    s.vast->GetTransform().SetPosition({0, -500.5f, 0});
    Step(s.engine);
  }
  const uint64_t before = world.FlatGroundMoves();
  Outcome out{{}, s.hero->Move({0.3f, 0, 0.05f}), 0};
  out.position = s.hero->GetTransform().Position();
  out.flatMoves = world.FlatGroundMoves() - before;
  return out;
}

class ChangeNearTest : public ::testing::TestWithParam<NearCase> {};

TEST_P(ChangeNearTest, WalksAsWhenEverythingWasUnsettled) {
  const Outcome all = WalkAfter(GetParam(), true);
  const Outcome near = WalkAfter(GetParam(), false);
  EXPECT_EQ(near.flatMoves, all.flatMoves + (GetParam().flat ? 1u : 0u));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(near.position[k], all.position[k]) << "axis " << k;
  EXPECT_EQ(near.flags, all.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeNearTest,
    ::testing::Values(
        NearCase{"Nothing", [](Scene&) {}, true},
        NearCase{"BoxPutFarAway", [](Scene& s) { AddBox(s.engine, "Crate", {-10, 0.5f, 10}, {1, 1, 1}); }, true},
        NearCase{"BoxMovedFarAway", [](Scene& s) { s.post->GetTransform().SetPosition({22, 1, 20}); }, true},
        NearCase{"BoxGoneFarAway", [](Scene& s) { s.engine.Destroy(s.post); }, true},
        NearCase{"ControllerMovedFarAway", [](Scene& s) { s.other->GetTransform().SetPosition({-25, 1.08f, 0}); },
                 true},
        NearCase{"BoxPutInItsWay", [](Scene& s) { AddBox(s.engine, "Wall", {0.95f, 1, 0}, {0.2f, 2, 4}); }, false},
        NearCase{"BoxPutIntoIt", [](Scene& s) { AddBox(s.engine, "Wall", {0.65f, 1, 0}, {0.4f, 2, 4}); }, false},
        NearCase{"BoxMovedIntoIt", [](Scene& s) { s.post->GetTransform().SetPosition({0.9f, 1, 0.2f}); }, false},
        NearCase{"ControllerMovedIntoIt", [](Scene& s) { s.other->GetTransform().SetPosition({0.9f, 1.08f, 0.3f}); },
                 false},
        NearCase{"ControllerMovedInItsWay", [](Scene& s) { s.other->GetTransform().SetPosition({1.3f, 1.08f, 0}); },
                 false},
        NearCase{"GroundLowered", [](Scene& s) { s.ground->GetTransform().SetPosition({0, -0.8f, 0}); }, false},
        NearCase{"GroundRaisedIntoIt", [](Scene& s) { s.ground->GetTransform().SetPosition({0, -0.35f, 0}); },
                 false},
        // The new ground takes the block of the one that went.
        NearCase{"GroundReplaced", [](Scene& s) { Replace(s, s.ground, {0, -0.5f, 0}, kGroundSize); }, false},
        NearCase{"GroundReplacedLower", [](Scene& s) { Replace(s, s.ground, {0, -0.6f, 0}, kGroundSize); }, false},
        NearCase{"VastBoxPutFarAway", [](Scene& s) { AddBox(s.engine, "Vaster", {0, -600, 0}, {300, 1, 300}); },
                 false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
