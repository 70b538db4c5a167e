/*
 * Checks that the flat-ground path gives the same result as the general move, and that it takes
 * exactly the moves it is meant to take. Each case is run twice in separate engines, with the path
 * switched off and then on, and the two outcomes are compared. A first downward move settles the
 * controller before the measured one, and the FlatGroundMoves counter shows which way the measured
 * move went. The second test makes two moves without a step between them, to see that a blocker
 * just taken away no longer counts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsScene.h"

namespace physicstest {
namespace {

// What stands around a controller at the origin, 2 high, on the top (y = 0)
// of a wide box, unless the case builds its own ground.
struct FlatCase {
  const char* name;
  std::function<void(Engine&)> build;
  Vec3 motion;
  // When false, the move must be handed over to the general one and still end in the same place.
  bool flat;  // whether the flat-ground path takes the move
  // The capsule's bottom starts 0.08 above y = 0. Cases on a higher top, or nearer an edge, give
  // their own start.
  Vec3 from{0, 1.08f, 0};
};

void WideGround(Engine& e) { AddBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40}); }

struct Outcome {
  Vec3 position;
  ECollisionFlags flags;
  uint64_t flatMoves;
};

// One move after one that only settles the controller on what is under it.
Outcome MoveOnce(const FlatCase& fc, bool flatPath) {
  Engine engine;
  auto& world = engine.System<PhysicsWorld>();
  world.SetFlatGroundPath(flatPath);
  fc.build(engine);
  CharacterController& cc = AddController(engine, "Hero", fc.from);
  Step(engine);
  cc.Move({0, -0.2f, 0});
  // Read after the settling move, so the difference counts the measured move alone.
  const uint64_t before = world.FlatGroundMoves();
  const ECollisionFlags flags = cc.Move(fc.motion);
  return {cc.GetTransform().Position(), flags, world.FlatGroundMoves() - before};
}

class FlatGroundTest : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatGroundTest, AgreesWithTheGeneralMoveOrHandsOver) {
  const Outcome general = MoveOnce(GetParam(), false);
  const Outcome flat = MoveOnce(GetParam(), true);
  EXPECT_EQ(general.flatMoves, 0u);
  // Equal positions are not enough: a path that quietly handed over every move would agree too, so
  // the count must match as well.
  EXPECT_EQ(flat.flatMoves, GetParam().flat ? 1u : 0u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(flat.position[k], general.position[k], 1e-4f) << "axis " << k;
  EXPECT_EQ(flat.flags, general.flags);
}

void Other(Engine& e, Vec3 at) { AddController(e, "Other", at); }

// The two platform cases mark the edge rule. The platform ends at x = 1.1 and the capsule starts
// at 0.5 with radius 0.5. A move of 0.05 brings its side to 1.05, still over the top, so the path
// keeps it; a move of 0.3 brings it to 1.3, and the path hands over.
INSTANTIATE_TEST_SUITE_P(
    Moves, FlatGroundTest,
    ::testing::Values(
        FlatCase{"OpenGround", WideGround, {0.1f, 0, 0.05f}, true},
        FlatCase{"StandingStill", WideGround, {0, 0, 0}, true},
        FlatCase{"HeadOnController", [](Engine& e) { WideGround(e); Other(e, {1.05f, 1.08f, 0}); }, {0.2f, 0, 0}, true},
        FlatCase{"GlancingController", [](Engine& e) { WideGround(e); Other(e, {1.0f, 1.08f, 0.6f}); }, {0.3f, 0, 0}, true},
        FlatCase{"BetweenTwoControllers",
                 [](Engine& e) {
                   // The two stand 1.1 apart, too close for a capsule 1 wide to pass with its
                   // skin. Unhindered, the move would end about 0.86 from one and 0.92 from the
                   // other, overlapping both, so both constrain it.
                   WideGround(e);
                   Other(e, {1.0f, 1.08f, 0.55f});
                   Other(e, {1.0f, 1.08f, -0.55f});
                 },
                 {0.3f, 0, 0.05f}, true},
        FlatCase{"IntoACornerOfControllers",
                 [](Engine& e) {
                   // One blocks the way in x and the other in z: the full move would end about
                   // 0.85 from the first and 0.81 from the second, where 1 is needed.
                   WideGround(e);
                   Other(e, {1.1f, 1.08f, 0});
                   Other(e, {0.2f, 1.08f, 1.1f});
                 },
                 {0.3f, 0, 0.3f}, true},
        FlatCase{"ControllerAbove", [](Engine& e) { WideGround(e); Other(e, {0.9f, 2.68f, 0}); }, {0.3f, 0, 0}, false},
        FlatCase{"Wall", [](Engine& e) { WideGround(e); AddBox(e, "Wall", {0.8f, 1, 0}, {0.2f, 2, 4}); }, {0.3f, 0, 0}, false},
        FlatCase{"BoxCorner", [](Engine& e) { WideGround(e); AddBox(e, "Post", {0.9f, 1, 0.9f}, {0.4f, 2, 0.4f}); },
                 {0.3f, 0, 0.3f}, false},
        FlatCase{"LowLedge", [](Engine& e) { WideGround(e); AddBox(e, "Ledge", {1.5f, 0.1f, 0}, {2, 0.2f, 4}); },
                 {0.3f, 0, 0}, false},
        FlatCase{"BoxTop",
                 [](Engine& e) {
                   // The crate's top is at 0.5, so the start is raised by as much. The capsule
                   // stays well inside the crate's edges at 1.5, and the ground below must not
                   // matter.
                   WideGround(e);
                   AddBox(e, "Crate", {0, 0.25f, 0}, {3, 0.5f, 3});
                 },
                 {0.2f, 0, 0.1f}, true, {0, 1.58f, 0}},
        FlatCase{"OverTheEdge", [](Engine& e) { AddBox(e, "Platform", {0, -0.5f, 0}, {2.2f, 1, 4}); }, {0.3f, 0, 0}, false,
                 {0.5f, 1.08f, 0}},
        FlatCase{"UpToTheEdge", [](Engine& e) { AddBox(e, "Platform", {0, -0.5f, 0}, {2.2f, 1, 4}); }, {0.05f, 0, 0}, true,
                 {0.5f, 1.08f, 0}},
        FlatCase{"Slope",
                 [](Engine& e) {
                   // The same wide box, but turned: being wide is not enough for the path, the top
                   // must also be level.
                   SceneObject& ramp = AddBox(e, "Ramp", {0, -0.5f, 0}, {40, 1, 40});
                   ramp.GetTransform().SetEulerAngles({0, 0, 10});
                 },
                 {0.3f, 0, 0}, false},
        FlatCase{"Falling", WideGround, {0.1f, -0.05f, 0}, false}),
    [](const auto& info) { return info.param.name; });

// A controller taken out of the way between two moves of one step, before
// the world has synced again: the second move goes through where it stands,
// on either path, and the flat path keeps both moves.
struct OutOfTheWay {
  const char* name;
  std::function<void(CharacterController&)> take;
};

class OutOfTheWayTest : public ::testing::TestWithParam<OutOfTheWay> {};

TEST_P(OutOfTheWayTest, NoLongerBlocksTheNextMoveOfTheStep) {
  struct Result {
    ECollisionFlags blocked, freed;
    Vec3 end;
    uint64_t flatMoves;
  };
  auto run = [&](bool flatPath) {
    Engine engine;
    auto& world = engine.System<PhysicsWorld>();
    world.SetFlatGroundPath(flatPath);
    WideGround(engine);
    // Every case gets the parent, though only ParentDeactivated acts on it.
    SceneObject& squad = engine.CreateObject("Squad");
    CharacterController& other = AddController(engine, "Other", {1.05f, 1.08f, 0});
    other.GameObject().SetParent(&squad);
    CharacterController& cc = AddController(engine, "Hero", {0, 1.08f, 0});
    Step(engine);
    cc.Move({0, -0.2f, 0});
    const uint64_t before = world.FlatGroundMoves();
    Result r;
    // The other's centre is 1.05 away, so a full move of 0.2 would leave 0.85, less than the two
    // radii.
    r.blocked = cc.Move({0.2f, 0, 0});
    // Must stay between the two moves with no Step, or the world would sync and the case would no
    // longer test a stale blocker.
    GetParam().take(other);
    r.freed = cc.Move({0.2f, 0, 0});
    r.end = cc.GetTransform().Position();
    r.flatMoves = world.FlatGroundMoves() - before;
    return r;
  };
  const Result general = run(false), flat = run(true);
  EXPECT_EQ(flat.flatMoves, 2u);
  // Both runs are checked on their own, since two paths that both kept the blocker would still
  // agree with each other. Below alone means the second move touched nothing at its sides.
  for (const Result& r : {general, flat}) {
    EXPECT_TRUE(HasFlag(r.blocked, ECollisionFlags::Sides));
    EXPECT_EQ(r.freed, ECollisionFlags::Below);
  }
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(flat.end[k], general.end[k], 1e-4f) << "axis " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, OutOfTheWayTest,
    ::testing::Values(OutOfTheWay{"Disabled", [](CharacterController& o) { o.SetEnabled(false); }},
                      OutOfTheWay{"Deactivated", [](CharacterController& o) { o.GameObject().SetActive(false); }},
                      OutOfTheWay{"ParentDeactivated",
                                  [](CharacterController& o) { o.GameObject().Parent()->SetActive(false); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
