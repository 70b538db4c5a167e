#include <gtest/gtest.h>

#include <vector>

#include "AnimTestKit.h"
#include "engine/core/FieldRegistry.h"

using namespace engine;
using namespace animtest;

namespace {

// Stands where physics stands in the frame (after every FixedUpdate, on a
// fixed-step slot below physics') and records where the sword is when a
// physics step would read it.
class SwordProbe final : public EngineSystem {
 public:
  SceneObject* sword = nullptr;
  std::vector<Vec3> seen;
  void FixedStep(Engine&, float) override { seen.push_back(sword->GetTransform().Position()); }
};

// Starts a swing from its FixedUpdate, as the hero does on a sword request.
class Swinger : public Component {
 public:
  bool request = false;
  void FixedUpdate() override {
    if (request) GameObject().GetComponent<Animation>()->Play("swing");
    request = false;
  }
};

class PoseTest : public ::testing::Test {
 protected:
  PoseTest() {
    e.System<AnimationSystem>().Library().AddFolder(HH_TEST_DIR "/engine/anim/fixtures");
    // The body stands at (10, 0, 5) facing +X; the swing turns the arm
    // about its X axis from forward (0°) to down (90°) in 0.5 s.
    rig.body.GetTransform().SetLocalPosition({10, 0, 5});
    rig.body.GetTransform().SetLocalEulerAngles({0, 90, 0});
    rig.arm.GetTransform().SetLocalPosition({0, 0, 0});  // the clip keys it at shoulder height
  }
  Engine e;
  Rig rig = MakeRig(e);
  Animation& anim = AddPlayer(rig, {"swing"});
};

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(PoseTest, SwingCarriesTheSwordThroughItsWorldPositions) {
  const float h = 0.70710678f;
  struct Case {
    int frames;  // from the start of the swing
    Vec3 sword;
  };
  anim.Play("swing");
  int played = 0;
  for (const Case& c : {Case{0, {11, 1.5f, 5}}, Case{15, {10 + h, 1.5f - h, 5}}, Case{30, {10, 0.5f, 5}},
                        Case{45, {10, 0.5f, 5}}}) {
    Frames(e, c.frames - played);
    played = c.frames;
    if (c.frames == 0) e.Frame(0);
    SCOPED_TRACE(c.frames);
    ExpectNear(rig.sword.GetTransform().Position(), c.sword);
  }
  EXPECT_FALSE(anim.IsPlaying("swing"));
}

TEST_F(PoseTest, PhysicsReadsThePoseOfTheCurrentTime) {
  auto owned = std::make_unique<SwordProbe>();
  SwordProbe& probe = *owned;
  probe.sword = &rig.sword;
  e.AddSystem(std::move(owned));
  auto& swinger = rig.body.AddComponent<Swinger>();
  Frames(e, 1);  // no fixed step yet: 1/60 s is less than one
  // A swing asked for in a FixedUpdate is posed before that step's physics.
  swinger.request = true;
  Frames(e, 1);
  ASSERT_EQ(probe.seen.size(), 1u);
  ExpectNear(probe.seen[0], {11, 1.5f, 5});
  // 15 frames later (0.25 s) the step sees the sword half way down, not
  // where the last frame left it.
  Frames(e, 15);
  const Vec3 last = probe.seen.back();
  const double t = anim.State("swing")->Time();
  ASSERT_NEAR(t, 0.25, 1e-5);
  const float a = glm::radians(90 * static_cast<float>(t) / 0.5f);
  ExpectNear(last, {10 + std::cos(a), 1.5f - std::sin(a), 5});
}

TEST_F(PoseTest, InstantiatedCopyAnimatesItsOwnChildren) {
  auto& copy = e.Instantiate(rig.body);
  copy.GetTransform().SetLocalPosition({0, 0, 0});
  auto* copyAnim = copy.GetComponent<Animation>();
  ASSERT_NE(copyAnim, nullptr);
  EXPECT_EQ(copyAnim->clips, std::vector<std::string>{"swing"});
  EXPECT_FALSE(copyAnim->playAutomatically);
  copyAnim->Play("swing");
  Frames(e, 30);
  ExpectNear(copy.FindChild("Arm/Sword")->GetTransform().Position(), {0, 0.5f, 0});
  ExpectNear(rig.sword.GetTransform().Position(), {11, 0, 5});  // the original never played
}

}  // namespace
