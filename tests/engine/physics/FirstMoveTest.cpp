#include <gtest/gtest.h>

#include <functional>

#include "PhysicsScene.h"

namespace physicstest {
namespace {

// A controller's first move, as a unit just placed makes it: out of what it
// was put into, then the move. Where the grid shows that only level tops
// (or nothing) are near, the move is worked out without the broadphase,
// and must come out exactly as the general sweeps have it.
struct FirstCase {
  const char* name;
  std::function<void(Engine&)> build;
  Vec3 from;
  Vec3 motion;
  bool byGrid;  // whether the move takes the grid's way
};

constexpr Vec3 kFall{0, -0.5886f, 0};  // what a unit falls in a step

void Ground(Engine& e) { AddBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40}); }

struct Outcome {
  Vec3 position;
  ECollisionFlags flags;
  bool grounded;
  uint64_t byGrid;
  Vec3 walked;  // after a second move, a walk
};

Outcome FirstMove(const FirstCase& fc, bool gridFirst) {
  Engine engine;
  auto& world = engine.System<PhysicsWorld>();
  world.SetFlatGroundPath(gridFirst);
  fc.build(engine);
  CharacterController& cc = AddController(engine, "Unit", fc.from);
  Step(engine);
  const uint64_t before = world.FlatGroundMoves();
  const ECollisionFlags flags = cc.Move(fc.motion);
  Outcome out{cc.GetTransform().Position(), flags, cc.isGrounded, world.FlatGroundMoves() - before, {}};
  cc.Move({0.1f, 0, 0.05f});
  out.walked = cc.GetTransform().Position();
  return out;
}

class FirstMoveTest : public ::testing::TestWithParam<FirstCase> {};

TEST_P(FirstMoveTest, ComesOutExactlyAsTheSweepsHaveIt) {
  const Outcome general = FirstMove(GetParam(), false);
  const Outcome grid = FirstMove(GetParam(), true);
  EXPECT_EQ(general.byGrid, 0u);
  EXPECT_EQ(grid.byGrid, GetParam().byGrid ? 1u : 0u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(grid.position[k], general.position[k]) << "axis " << k;
  EXPECT_EQ(grid.flags, general.flags);
  EXPECT_EQ(grid.grounded, general.grounded);
  // What it landed on is known alike: the walk after it agrees as every flat move does.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(grid.walked[k], general.walked[k], 1e-4f) << "axis " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FirstMoveTest,
    ::testing::Values(
        FirstCase{"JustAboveTheGround", Ground, {0, 1.08f, 0}, kFall, true},
        FirstCase{"HighAboveTheGround", Ground, {0, 3, 0}, kFall, true},
        FirstCase{"SunkIntoTheGround", Ground, {0, 0.6f, 0}, kFall, true},
        FirstCase{"StandingStillSunk", Ground, {0, 0.9f, 0}, {0, 0, 0}, true},
        FirstCase{"BarelyAboveTheGround", Ground, {0, 1.0004f, 0}, kFall, true},
        FirstCase{"SunkFarOut", [](Engine& e) { AddBox(e, "Ground", {1500, -0.5f, 900}, {200, 1, 200}); },
                  {1490, 0.36f, 915}, kFall, true},
        FirstCase{"JustAboveFarOut", [](Engine& e) { AddBox(e, "Ground", {1500, -0.5f, 900}, {200, 1, 200}); },
                  {1490, 1.03f, 915}, kFall, true},
        FirstCase{"InTheVoid", [](Engine&) {}, {0, 5, 0}, kFall, true},
        FirstCase{"WalkingInTheVoid", [](Engine&) {}, {0, 5, 0}, {0.1f, 0, -0.05f}, true},
        FirstCase{"OntoACrate",
                  [](Engine& e) {
                    Ground(e);
                    AddBox(e, "Crate", {0, 0.25f, 0}, {3, 0.5f, 3});
                  },
                  {0, 1.7f, 0}, kFall, true},
        FirstCase{"SunkIntoACrate",
                  [](Engine& e) {
                    Ground(e);
                    AddBox(e, "Crate", {0, 0.25f, 0}, {3, 0.5f, 3});
                  },
                  {0, 1.2f, 0}, kFall, true},
        FirstCase{"WalkingOnTheGround", Ground, {0, 1.08f, 0}, {0.1f, 0, 0}, false},
        FirstCase{"BesideAWall",
                  [](Engine& e) {
                    Ground(e);
                    AddBox(e, "Wall", {0.65f, 1, 0}, {0.2f, 2, 4});
                  },
                  {0, 1.08f, 0}, kFall, false},
        FirstCase{"OverAnEdge", [](Engine& e) { AddBox(e, "Platform", {0, -0.5f, 0}, {0.8f, 1, 4}); }, {0, 1.3f, 0},
                  kFall, false},
        FirstCase{"SunkIntoATurnedBox",
                  [](Engine& e) {
                    SceneObject& ramp = AddBox(e, "Ramp", {0, -0.5f, 0}, {40, 1, 40});
                    ramp.GetTransform().SetEulerAngles({0, 0, 10});
                  },
                  {0, 0.7f, 0}, kFall, false},
        FirstCase{"JustAboveATurnedBox",
                  [](Engine& e) {
                    SceneObject& ramp = AddBox(e, "Ramp", {0, -0.5f, 0}, {40, 1, 40});
                    ramp.GetTransform().SetEulerAngles({0, 0, 10});
                  },
                  {0, 1.2f, 0}, kFall, false},
        FirstCase{"InAnotherController", [](Engine& e) { AddController(e, "Other", {0.6f, 5, 0}); }, {0, 5, 0}, kFall,
                  false},
        FirstCase{"SunkBesideAnotherController",
                  [](Engine& e) {
                    Ground(e);
                    AddController(e, "Other", {0.95f, 1.08f, 0});
                  },
                  {0, 0.7f, 0}, kFall, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
