/*
 * Drives a CharacterController against ground, walls, other controllers, ledges and ramps, and
 * checks where it ends up and what it reports. A test builds its own Engine, places its objects
 * and advances it with Step, while a callback run on each fixed step does the moving; the overlap
 * test calls Move directly instead. The expected numbers rest on a fixed step of 0.02 seconds, so
 * a speed of 5 covers 0.1 a step, or 6 units in 60 steps. Limits are written with radius and
 * skinWidth, the gap a controller keeps from what it touches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/MeshCollider.h"
#include "PhysicsScene.h"

namespace physicstest {
namespace {

enum class EGround { Box, TurnedBox, MeshPlane, MeshBox };

class LandingTest : public ::testing::TestWithParam<EGround> {};

// The top of every ground kind is at y = 0.
TEST_P(LandingTest, FallsUntilItTouchesAndIsGroundedOnlyThen) {
  Engine engine;
  SceneObject& ground = engine.CreateObject("Ground");
  // A box 1 thick centred at y = -0.5 has its top at 0, and a turn about y keeps that top level.
  // The plane has no thickness, so it needs no shift.
  switch (GetParam()) {
    case EGround::Box:
      ground.GetTransform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<BoxCollider>().size = {4, 1, 4};
      break;
    case EGround::TurnedBox:
      ground.GetTransform().SetPosition({0, -0.5f, 0});
      ground.GetTransform().SetEulerAngles({0, 30, 0});
      ground.AddComponent<BoxCollider>().size = {4, 1, 4};
      break;
    case EGround::MeshPlane: ground.AddComponent<MeshCollider>().SetPlane({4, 4}); break;
    case EGround::MeshBox:
      ground.GetTransform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<MeshCollider>().SetBox({4, 1, 4});
      break;
  }
  CharacterController& cc = AddController(engine, "Hero", {0.5f, 4, 0.3f});
  const float gravity = engine.System<PhysicsWorld>().Gravity().y;
  float vy = 0;
  // The flag read here was set by the previous step's Move, so speed builds up until a landing has
  // been reported and then drops to 0. From then on the controller gets a zero move each step and
  // must still report the ground.
  cc.GameObject().AddComponent<FixedCall>().call = [&] {
    vy = cc.isGrounded ? 0 : vy + gravity * kStep;
    cc.Move({0, vy * kStep, 0});
  };
  auto bottom = [&] { return cc.GetTransform().Position().y - cc.height / 2; };

  int groundedAt = -1;
  for (int i = 0; i < 150; ++i) {
    Step(engine);
    ASSERT_GE(bottom(), 0) << "sank into the ground at step " << i;
    // Below two skins above the ground the flag may be either, which leaves room for the step in
    // which it lands. Higher up it must be false.
    if (bottom() > 2 * cc.skinWidth + 1e-3f) {
      EXPECT_FALSE(cc.isGrounded) << "grounded in the air at step " << i;
    }
    // Remembers the first grounded step and insists on the flag from there on, so a controller
    // that flickers between ground and air fails even if it ends up grounded.
    if (cc.isGrounded && groundedAt < 0) groundedAt = i;
    if (groundedAt >= 0) {
      EXPECT_TRUE(cc.isGrounded) << "lost the ground at step " << i;
    }
  }
  ASSERT_GE(groundedAt, 0);
  EXPECT_GT(groundedAt, 20);  // a 3-unit fall takes most of a second
  EXPECT_NEAR(bottom(), cc.skinWidth, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, LandingTest, ::testing::Values(EGround::Box, EGround::TurnedBox, EGround::MeshPlane,
                                                                    EGround::MeshBox));

TEST(ControllerTest, SlidesAlongAWallStruckAtFortyFiveDegreesWithoutPassingThrough) {
  // Each direction along the wall gets a fresh engine. The wall reaches 20 units either way in z,
  // so the 10 units walked stay well short of its end.
  for (const float sz : {1.0f, -1.0f}) {
    Engine engine;
    AddBox(engine, "Wall", {2.5f, 1, 0}, {1, 4, 40});  // its face at x = 2
    CharacterController& cc = AddController(engine, "Hero", {0, 1, 0});
    const Vec3 velocity = Vec3(1, 0, sz) * 5.0f;
    Walk(cc, velocity);
    for (int i = 0; i < 100; ++i) {
      Step(engine);
      // During the walk the limit is the bare radius, so a step may use up the skin; the final
      // position below must have the skin again.
      ASSERT_LE(cc.GetTransform().Position().x, 2 - cc.radius + 1e-3f) << "passed into the wall at step " << i;
    }
    const Vec3 p = cc.GetTransform().Position();
    EXPECT_NEAR(p.x, 2 - cc.radius - cc.skinWidth, 0.02f);
    // Sliding keeps the motion along the wall: 100 steps at 5 a second.
    EXPECT_NEAR(p.z, sz * 10, 0.1f);
    // Nothing lies under the controller and its velocity is level, so a change in height could
    // only come from the slide.
    EXPECT_NEAR(p.y, 1, 1e-3f);
    EXPECT_TRUE(HasFlag(cc.collisionFlags, ECollisionFlags::Sides));
  }
}

// The name becomes the suffix of the generated test, so it must be unique in its list and made of
// letters, digits or underscores.
struct PairCase {
  const char* name;
  Vec3 velocityA, velocityB;
};

class TwoControllersTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(TwoControllersTest, NeverInterpenetrate) {
  Engine engine;
  // The 0.2 in z keeps the pair from meeting exactly centre to centre, so even HeadOn strikes at a
  // slight angle.
  CharacterController& a = AddController(engine, "A", {-2, 1, 0.2f});
  CharacterController& b = AddController(engine, "B", {2, 1, 0});
  Walk(a, GetParam().velocityA);
  Walk(b, GetParam().velocityB);
  float closest = 1e9f;
  for (int i = 0; i < 120; ++i) {
    Step(engine);
    const float d = Distance(a.GetTransform().Position(), b.GetTransform().Position());
    // Both walk level at the same height, so this is the distance between their axes. In Fast each
    // covers 0.8 a step: unchecked, the 4 units along x would shrink to 2.4 and then 0.8, less
    // than the two radii together.
    ASSERT_GE(d, a.radius + b.radius - 1e-3f) << "overlap at step " << i;
    closest = std::min(closest, d);
  }
  EXPECT_LT(closest, a.radius + b.radius + 3 * a.skinWidth);  // they did meet
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoControllersTest,
                         ::testing::Values(PairCase{"HeadOn", {4, 0, 0}, {-4, 0, 0}},
                                           PairCase{"IntoStanding", {6, 0, 0}, {0, 0, 0}},
                                           PairCase{"Crossing", {4, 0, 1}, {-4, 0, 0.5f}},
                                           PairCase{"Fast", {40, 0, 0}, {-40, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(ControllerTest, DisabledControllerNeitherMovesNorBlocks) {
  Engine engine;
  CharacterController& standing = AddController(engine, "Standing", {0, 1, 0});
  CharacterController& walker = AddController(engine, "Walker", {-3, 1, 0});
  Step(engine);
  // No step runs between this and the Move below, so disabling has to take effect at once.
  standing.SetEnabled(false);
  EXPECT_EQ(standing.Move({5, 0, 0}), ECollisionFlags::None);
  EXPECT_EQ(standing.GetTransform().Position(), Vec3(0, 1, 0));

  Walk(walker, {5, 0, 0});
  Step(engine, 60);  // 6 units: through where the disabled one stands
  EXPECT_NEAR(walker.GetTransform().Position().x, 3, 1e-3f);

  // Enabled again, it blocks the way back.
  standing.SetEnabled(true);
  // Replaces the callback in the FixedCall the walker already has; adding another would leave the
  // old walk running against the new one.
  walker.GameObject().GetComponent<FixedCall>()->call = [&] { walker.Move(Vec3(-5, 0, 0) * kStep); };
  Step(engine, 60);
  EXPECT_NEAR(walker.GetTransform().Position().x, 1 + walker.skinWidth, 0.02f);
}

// Floor has its top at -1.3 + 0.5 = -0.8, so a capsule reaching down to -1 is sunk 0.2 into it.
// Wall has its face at -0.9 + 0.5 = -0.4, which a radius of 0.5 overlaps by 0.1.
struct OverlapCase {
  const char* name;
  Vec3 box, boxSize;  // what the controller is put into; its capsule is at the origin
};

class PutIntoTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(PutIntoTest, MovesOutOfWhatItWasPutInto) {
  Engine engine;
  AddBox(engine, "Block", GetParam().box, GetParam().boxSize);
  CharacterController& other = AddController(engine, "Other", {0.6f, 0, 0});
  CharacterController& cc = AddController(engine, "Hero", {0, 0, 0});
  Step(engine);
  // A zero move must still push the controller out of what it overlaps. The two start 0.6 apart
  // and need two radii, so they have to part from each other as well as from the block.
  cc.Move({0, 0, 0});
  other.Move({0, 0, 0});
  // Neither capsule is left inside the block or the other.
  const Vec3 p = cc.GetTransform().Position(), q = other.GetTransform().Position();
  EXPECT_GE(glm::length(Vec3{p.x - q.x, 0, p.z - q.z}), 2 * cc.radius - 1e-3f);
  const Vec3 lo = GetParam().box - GetParam().boxSize / 2.0f, hi = GetParam().box + GetParam().boxSize / 2.0f;
  for (const Vec3& c : {p, q}) {
    const Vec3 nearest = glm::clamp(c, lo, hi);
    // Distance from the block to the capsule's inner segment. The segment reaches height / 2 -
    // radius above and below the centre, so that much of the vertical gap is taken off. With a
    // centre at y = 0.2 over Floor the gap is 1, less 0.5 leaves 0.5, exactly one radius. This
    // holds only for an unturned box.
    const Vec3 toAxis{c.x - nearest.x, std::max(std::fabs(c.y - nearest.y) - (cc.height / 2 - cc.radius), 0.0f), c.z - nearest.z};
    EXPECT_GE(glm::length(toAxis), cc.radius - 1e-3f) << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PutIntoTest,
                         ::testing::Values(OverlapCase{"Floor", {0, -1.3f, 0}, {10, 1, 10}},
                                           OverlapCase{"Wall", {-0.9f, 0, 0}, {1, 4, 10}}),
                         [](const auto& info) { return info.param.name; });

struct RemovalCase {
  const char* name;
  std::function<void(Engine&, SceneObject& room, SceneObject& wall)> remove;
};

class WallRemovedTest : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(WallRemovedTest, BlocksUntilItLeavesTheWorld) {
  Engine engine;
  SceneObject& room = engine.CreateObject("Room");
  SceneObject& wall = AddBox(engine, "Wall", {0, 1, 0}, {1, 4, 10});
  // Parented before the first step, so the cases that act on the room reach the wall through it.
  wall.SetParent(&room);
  CharacterController& cc = AddController(engine, "Hero", {-3, 1, 0});
  Walk(cc, {5, 0, 0});
  Step(engine, 30);
  ASSERT_NEAR(cc.GetTransform().Position().x, -1 - cc.skinWidth, 0.02f);
  // One case destroys the room, so neither reference may be used after this call.
  GetParam().remove(engine, room, wall);
  Step(engine, 30);
  // The wall's far side is at 0.5, so a centre beyond 1 has cleared it by a radius. From about -1,
  // the 3 units walked in 30 steps are enough.
  EXPECT_GT(cc.GetTransform().Position().x, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallRemovedTest,
    ::testing::Values(
        RemovalCase{"Disabled", [](Engine&, SceneObject&, SceneObject& w) { w.GetComponent<BoxCollider>()->SetEnabled(false); }},
        RemovalCase{"Deactivated", [](Engine&, SceneObject&, SceneObject& w) { w.SetActive(false); }},
        RemovalCase{"ParentDeactivated", [](Engine&, SceneObject& r, SceneObject&) { r.SetActive(false); }},
        RemovalCase{"ParentDestroyed", [](Engine& e, SceneObject& r, SceneObject&) { e.Destroy(&r); }}),
    [](const auto& info) { return info.param.name; });

// A ledgeHeight above 0 selects the ledge, and rampDegrees is then ignored.
struct TerrainCase {
  const char* name;
  float ledgeHeight;  // a box ledge, or 0 for a ramp
  float rampDegrees;
  bool climbs;
};

class TerrainTest : public ::testing::TestWithParam<TerrainCase> {};

TEST_P(TerrainTest, StepsUpLowLedgesAndWalkableSlopesOnly) {
  const TerrainCase& tc = GetParam();
  Engine engine;
  AddBox(engine, "Ground", {0, -0.5f, 0}, {40, 1, 10});
  if (tc.ledgeHeight > 0) {
    AddBox(engine, "Ledge", {6, tc.ledgeHeight / 2, 0}, {8, tc.ledgeHeight, 10});  // starts at x = 2
  } else {
    // A long plank tilted about z, its lower end at x = 2 on the ground.
    SceneObject& ramp = AddBox(engine, "Ramp", {0, 0, 0}, {20, 0.2f, 10});
    const float a = glm::radians(tc.rampDegrees);
    ramp.GetTransform().SetEulerAngles({0, 0, tc.rampDegrees});
    // Puts the lower edge of the plank's top exactly at (2, 0). That corner is (-10, 0.1) from the
    // centre before the turn, and the position cancels it once turned. At 25 degrees the centre
    // lands near (11.1, 4.14).
    ramp.GetTransform().SetPosition({2 + 10 * std::cos(a) + 0.1f * std::sin(a), 10 * std::sin(a) - 0.1f * std::cos(a), 0});
  }
  CharacterController& cc = AddController(engine, "Hero", {0, 1.08f, 0});
  float vy = 0;
  cc.GameObject().AddComponent<FixedCall>().call = [&] {
    // Gravity is applied only in the air, so on the ground the move is purely level and any climb
    // comes from the controller itself.
    vy = cc.isGrounded ? 0 : vy - 9.81f * kStep;
    cc.Move(Vec3(3, vy, 0) * kStep);
  };
  Step(engine, 100);  // 6 units of walking
  const Vec3 p = cc.GetTransform().Position();
  if (tc.climbs) {
    EXPECT_GT(p.x, 4) << "stopped at " << p.x;
    // The walk starts at y = 1.08, so 1.1 tells a climb from staying on the ground, even for the
    // ledge of 0.2.
    EXPECT_GT(p.y, 1 + 0.1f);
  } else {
    EXPECT_LT(p.x, 2.0f) << "got onto it";
    EXPECT_LT(p.y, 1.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TerrainTest,
                         ::testing::Values(TerrainCase{"LowLedge", 0.2f, 0, true}, TerrainCase{"HighLedge", 0.6f, 0, false},
                                           TerrainCase{"GentleRamp", 0, 25, true}, TerrainCase{"SteepRamp", 0, 65, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
