#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace physicstest {
namespace {

// Bodies join Bullet's world only when a query needs them; every query must
// see them all the same, wherever and whenever they came.

float CastThroughTheMiddle(Engine& engine) {
  return engine.System<PhysicsWorld>().SphereCast({-5, 1, 0}, {5, 1, 0}, 0.2f);
}

TEST(JoiningTest, ASphereCastSeesWallsPlacedThisFrameAndWhereTheLastStepMovedThem) {
  Engine engine;
  Step(engine);
  SceneObject& wall = AddBox(engine, "Wall", {0, 1, 30}, {0.3f, 2, 4});
  engine.Frame(0);  // it starts, and is in the world before any physics step
  EXPECT_EQ(CastThroughTheMiddle(engine), 1);
  wall.GetTransform().SetPosition({2, 1, 0});
  Step(engine);
  EXPECT_NEAR(CastThroughTheMiddle(engine), (7 - 0.15f - 0.2f) / 10, 1e-3f);
  AddBox(engine, "Nearer", {-2, 1, 0}, {0.3f, 2, 4});
  engine.Frame(0);
  EXPECT_NEAR(CastThroughTheMiddle(engine), (3 - 0.15f - 0.2f) / 10, 1e-3f);
}

struct BlockerCase {
  const char* name;
  bool controller;  // the blocker is an idle controller, else a box just placed
};

class BlockerTest : public ::testing::TestWithParam<BlockerCase> {};

// A walk that the flat way does not take (it sinks a little as it goes)
// sweeps through the broadphase: what stands in its way must be there.
TEST_P(BlockerTest, StopsAWalkThatSweeps) {
  Engine engine;
  AddBox(engine, "Ground", {0, -0.5f, 0}, {40, 1, 40});
  CharacterController& walker = AddController(engine, "Walker", {0, 1.08f, 0});
  Step(engine);
  walker.Move({0, -0.2f, 0});
  if (GetParam().controller) {
    CharacterController& idle = AddController(engine, "Idle", {2, 1.08f, 0});
    Step(engine);
    idle.Move({0, -0.2f, 0});  // settles it without the broadphase
  } else {
    AddBox(engine, "Crate", {2, 1, 0}, {1, 2, 4});
    engine.Frame(0);
  }
  for (int i = 0; i < 30; ++i) walker.Move({0.1f, -0.01f, 0});
  constexpr float kFace = 1.5f;  // of the crate, or the idle one's side
  EXPECT_LE(walker.GetTransform().Position().x, kFace - walker.radius + 1e-3f);
  EXPECT_GT(walker.GetTransform().Position().x, kFace - walker.radius - 2 * walker.skinWidth);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockerTest,
                         ::testing::Values(BlockerCase{"BoxPlacedThisFrame", false}, BlockerCase{"IdleController", true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
