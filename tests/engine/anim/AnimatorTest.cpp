#include <gtest/gtest.h>

#include "AnimTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace animtest;

namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    e.System<AnimationSystem>().Library().AddFolder(HH_TEST_DIR "/engine/anim/fixtures");
    animator.controller = "monster";
  }
  Engine e;
  Rig rig = MakeRig(e);
  Animator& animator = rig.body.AddComponent<Animator>();
};

TEST_F(AnimatorTest, StartsInTheDefaultState) {
  Frames(e, 31);  // it starts during the first frame, after that frame's time
  const auto s = animator.CurrentState();
  EXPECT_EQ(s.name, "idle");
  EXPECT_NEAR(s.normalizedTime, 0.5, 1e-5);
  EXPECT_TRUE(s.loop);
  EXPECT_NEAR(ArmAngle(rig), 5, 0.01);
}

TEST_F(AnimatorTest, ExitTransitionLeavesOnTime) {
  // getHit is 0.5 s long and goes back to idle at exit time 1; attack is the
  // same clip at double speed and blends into idle over half its length.
  struct Case {
    const char* state;
    int framesStillIn;        // last frame count that reports the state
    double idleTimeOnArrival; // seconds of idle played when it becomes current
  };
  for (const Case& c : {Case{"getHit", 29, 0.0}, Case{"attack", 22, 8 / 60.0}}) {
    SCOPED_TRACE(c.state);
    Frames(e, 7);
    ASSERT_TRUE(animator.Play(c.state));
    EXPECT_EQ(animator.CurrentState().name, c.state);
    Frames(e, c.framesStillIn);
    EXPECT_EQ(animator.CurrentState().name, c.state);
    Frames(e, 1);
    const auto s = animator.CurrentState();
    EXPECT_EQ(s.name, "idle");
    EXPECT_NEAR(s.normalizedTime, c.idleTimeOnArrival, 1e-4);
    EXPECT_FALSE(animator.IsInTransition());
  }
}

TEST_F(AnimatorTest, LongFramePastTheExitTimeStartsTheNextStateLate) {
  animator.Play("getHit");  // 0.5 s
  e.Frame(0.3);
  e.Frame(0.3);  // the exit came 0.1 s ago
  const auto s = animator.CurrentState();
  EXPECT_EQ(s.name, "idle");
  EXPECT_NEAR(s.normalizedTime, 0.1, 1e-5);
}

TEST_F(AnimatorTest, CrossFadeKeepsTheSourceCurrentUntilTheMoveEnds) {
  Frames(e, 7);  // idle has played 6 frames: 0.1 s
  ASSERT_TRUE(animator.CrossFade("run", 1.0f));  // idle is 1 s long: a 1 s move
  Frames(e, 15);
  // Only run moves the body, so the body follows run alone, whatever its weight.
  EXPECT_NEAR(rig.body.GetTransform().LocalPosition().y, 0.25f, 1e-3);
  Frames(e, 15);
  EXPECT_EQ(animator.CurrentState().name, "idle");
  EXPECT_TRUE(animator.IsInTransition());
  // Half way: idle at 6 degrees, run at 80.
  EXPECT_NEAR(ArmAngle(rig), 43, 0.05);

  Frames(e, 29);
  EXPECT_EQ(animator.CurrentState().name, "idle");
  EXPECT_NEAR(animator.CurrentState().normalizedTime, 65 / 60.0, 1e-5);
  Frames(e, 1);
  const auto s = animator.CurrentState();
  EXPECT_EQ(s.name, "run");
  EXPECT_NEAR(s.normalizedTime, 2.0, 1e-4);  // run is 0.5 s and has played 1 s
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_NEAR(ArmAngle(rig), 80, 0.01);
}

TEST_F(AnimatorTest, PlayJumpsAtOnceButLeavesTheCurrentStateRunning) {
  animator.CrossFade("run", 1.0f);
  Frames(e, 12);
  ASSERT_TRUE(animator.Play("run"));  // the move is cut short
  EXPECT_EQ(animator.CurrentState().name, "run");
  EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.4, 1e-5);
  EXPECT_FALSE(animator.IsInTransition());

  Frames(e, 6);
  animator.Play("run");  // as game code does every step: no restart
  EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.6, 1e-5);
  animator.CrossFade("run", 1.0f);
  EXPECT_FALSE(animator.IsInTransition());

  animator.Play("getHit");
  e.Frame(0);  // a Play is posed without waiting for time to pass
  EXPECT_NEAR(ArmAngle(rig), 0, 0.01);
  EXPECT_EQ(animator.CurrentState().normalizedTime, 0);
}

TEST_F(AnimatorTest, UnknownStateAndMissingControllerAreReported) {
  LogCapture log;
  EXPECT_FALSE(animator.Play("fly"));
  EXPECT_FALSE(animator.CrossFade("fly", 0.5f));
  EXPECT_EQ(animator.CurrentState().name, "idle");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  auto& lost = e.CreateObject("Lost").AddComponent<Animator>();
  lost.controller = "nowhere";
  Frames(e, 2);
  EXPECT_EQ(lost.CurrentState().name, "");
  EXPECT_FALSE(lost.Play("idle"));
  EXPECT_TRUE(log.Contains("no animator controller named 'nowhere'"));
}

}  // namespace
