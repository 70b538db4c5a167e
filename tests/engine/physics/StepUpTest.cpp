#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace physicstest {
namespace {

struct StepCase {
  const char* name;
  float ledge;       // height of a box ledge whose face is at x = 2
  float speed;       // walking, units a second
  float stepOffset;
  bool climbs;
};

class StepUpTest : public ::testing::TestWithParam<StepCase> {};

// Walks at a steady speed with gravity, as the units do, into a ledge.
TEST_P(StepUpTest, ClimbsWhatItsStepHeightAllowsAtWalkingSpeed) {
  const StepCase& sc = GetParam();
  Engine engine;
  AddBox(engine, "Ground", {0, -0.5f, 0}, {40, 1, 10});
  AddBox(engine, "Ledge", {6, sc.ledge / 2, 0}, {8, sc.ledge, 10});
  CharacterController& cc = AddController(engine, "Hero", {0, 1.08f, 0});
  cc.stepOffset = sc.stepOffset;
  float vy = 0;
  cc.GameObject().AddComponent<FixedCall>().call = [&] {
    vy = cc.isGrounded ? 0 : vy - 9.81f * kStep;
    cc.Move(Vec3(sc.speed, vy, 0) * kStep);
  };
  Step(engine, static_cast<int>(4 / sc.speed / kStep));  // far enough to be well onto the ledge
  const Vec3 p = cc.GetTransform().Position();
  if (sc.climbs) {
    EXPECT_GT(p.x, 3) << "stopped at " << p.x;
    // Standing on the top, at most a skin above it.
    EXPECT_GE(p.y, 1 + sc.ledge);
    EXPECT_LE(p.y, 1 + sc.ledge + cc.skinWidth + 0.01f);
    EXPECT_TRUE(cc.isGrounded);
  } else {
    EXPECT_LT(p.x, 2) << "got onto it";
    EXPECT_NEAR(p.y, 1 + cc.skinWidth, 0.03f);
  }
}

INSTANTIATE_TEST_SUITE_P(Ledges, StepUpTest,
                         ::testing::Values(StepCase{"Low_5", 0.25f, 5, 0.3f, true}, StepCase{"High_5", 0.29f, 5, 0.3f, true},
                                           StepCase{"TooHigh_5", 0.35f, 5, 0.3f, false},
                                           StepCase{"NoStep_5", 0.25f, 5, 0, false}, StepCase{"Low_3", 0.25f, 3, 0.3f, true},
                                           StepCase{"High_3", 0.29f, 3, 0.3f, true}, StepCase{"High_10", 0.29f, 10, 0.3f, true},
                                           StepCase{"TooHigh_10", 0.35f, 10, 0.3f, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
