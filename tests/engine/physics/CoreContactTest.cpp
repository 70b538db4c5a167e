#include <gtest/gtest.h>

#include "engine/physics/CoreContact.h"
#include "PhysicsScene.h"

namespace physicstest {
namespace {

// A box of half extents 1 at the origin, turned by `degrees`, and an upright
// segment of half height 0.5.
float DistanceTo(Vec3 centre, Vec3 degrees = {0, 0, 0}) {
  const Quat turn = Euler(degrees);
  CoreBox box{{0, 0, 0}, {turn * Vec3(1, 0, 0), turn * Vec3(0, 1, 0), turn * Vec3(0, 0, 1)}, {1, 1, 1}, 0.04f};
  return CoreDistance(box, CoreSegment{centre, 0.5f, 0.4f});
}

TEST(CoreContactTest, DistanceOfAnUprightSegmentToATurnedBox) {
  const float root2 = std::sqrt(2.0f);
  EXPECT_NEAR(DistanceTo({3, 0, 0}), 2, 1e-5f);                       // beside a face
  EXPECT_NEAR(DistanceTo({0, 3, 0}), 1.5f, 1e-5f);                    // above: its lower end nearest
  EXPECT_NEAR(DistanceTo({2, 0, 2}), root2, 1e-5f);                   // beside an edge
  EXPECT_NEAR(DistanceTo({2, 1.8f, 2}), std::sqrt(2.09f), 1e-5f);     // above a corner
  EXPECT_EQ(DistanceTo({0.5f, 0, 0}), 0);                             // through it
  EXPECT_NEAR(DistanceTo({2, 0, 0}, {0, 45, 0}), 2 - root2, 1e-5f);   // an edge turned towards it
  // Turned about z the faces slope: nearest the diamond's corner, or a sloping face.
  EXPECT_NEAR(DistanceTo({2.5f, 0, 0}, {0, 0, 45}), 2.5f - root2, 1e-5f);
  EXPECT_NEAR(DistanceTo({2.5f, 3, 0}, {0, 0, 45}), (5 - root2) / root2, 1e-5f);
}

// A blade standing still where a unit's capsule (at the origin, 2 high,
// radius 0.5) may or may not touch it, in each band of the distance: the
// trigger pairs must come out the same whether the world decides the pair
// itself or always asks Bullet.
struct BladeCase {
  const char* name;
  Vec3 at;
  Vec3 degrees;
  int touches;  // 1 yes, 0 no, -1 as Bullet finds (between the certain bands)
};

struct BladeOutcome {
  Events events;
  uint64_t decidedHere;  // without Bullet
};

BladeOutcome Meet(const BladeCase& bc, bool coreTests) {
  Engine engine;
  auto& world = engine.System<PhysicsWorld>();
  world.SetCoreContactTests(coreTests);
  AddController(engine, "Target", {0, 1, 0});
  SceneObject& blade = AddBox(engine, "Blade", bc.at, {0.5f, 1.25f, 0.3f}, true);
  blade.GetTransform().SetEulerAngles(bc.degrees);
  auto events = blade.AddComponent<TriggerLog>().events;
  Step(engine);
  return {*events, world.CoreContactAnswers()};
}

class BladeContactTest : public ::testing::TestWithParam<BladeCase> {};

TEST_P(BladeContactTest, AgreesWithBullet) {
  const BladeOutcome bullet = Meet(GetParam(), false);
  const BladeOutcome core = Meet(GetParam(), true);
  EXPECT_EQ(core.events, bullet.events);
  EXPECT_EQ(bullet.decidedHere, 0u);
  EXPECT_EQ(core.decidedHere, GetParam().touches >= 0 ? 1u : 0u);
  if (GetParam().touches >= 0) {
    EXPECT_EQ(bullet.events, GetParam().touches ? Events{"enter Target"} : Events{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, BladeContactTest,
    ::testing::Values(BladeCase{"Through", {0.2f, 1, 0}, {0, 0, 0}, 1},
                      BladeCase{"JustWithinTheMargins", {0.75f, 1, 0}, {0, 0, 0}, 1},
                      BladeCase{"BesideBetweenTheBands", {0.9f, 1, 0}, {0, 0, 0}, -1},
                      BladeCase{"AboveTheHead", {0, 2.6f, 0}, {0, 0, 0}, 1},
                      BladeCase{"AboveBetweenTheBands", {0, 2.7f, 0}, {0, 0, 0}, -1},
                      BladeCase{"TurnedAcrossTheShoulder", {0.55f, 1.9f, 0.3f}, {30, 20, 50}, 1},
                      BladeCase{"TurnedAwayBoxesMeeting", {1.1f, 2.6f, 0}, {0, 0, 45}, 0},
                      BladeCase{"SwungLowBetweenTheBands", {0.8f, 0.3f, 0.8f}, {0, 45, 80}, -1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
