/*
 * Drives an Animation component with clips built in code and checks its clock, its weights and the
 * pose it leaves. The fixture puts the clips in the engine's library and lists them on a player
 * attached to a small rig; a test then calls Play or CrossFade, runs frames of 1/60 s and reads
 * State and the arm's angle. Each clip turns the same arm about one axis, so a single angle shows
 * which clip or blend posed it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestKit.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace animtest;

namespace {

// Members are built in declaration order: the rig needs the engine, the player needs the rig. The
// constructor body runs last, so the player lists its clips before the library holds them; nothing
// is played until a test asks.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    auto& lib = e.System<AnimationSystem>().Library();
    lib.Add(ArmClip("idle", 1.0f, EWrapMode::Loop, 0, 10));
    lib.Add(ArmClip("run", 1.0f, EWrapMode::Loop, 20, 40));
    lib.Add(ArmClip("swing", 0.5f, EWrapMode::Once));
    lib.Add(ArmClip("hold", 0.5f, EWrapMode::Clamp));
    lib.Add(ArmClip("loop", 0.5f, EWrapMode::Loop));
    lib.Add(ArmClip("bow1", 1.0f, EWrapMode::Once));
    lib.Add(ArmClip("bow15", 1.5f, EWrapMode::Once));
  }
  Engine e;
  Rig rig = MakeRig(e);
  Animation& anim = AddPlayer(rig, {"idle", "run", "swing", "hold", "loop", "bow1", "bow15"});
};

struct WrapCase {
  const char* clip;
  bool playingAfter45Frames;
  // Counted in passes and not wrapped: 0.75 s of a 0.5 s clip is 1.5. A clip that has stopped
  // reads 0.
  double normalizedAfter45Frames;
  float armAngleAfter45Frames;
};

TEST_F(AnimationTest, WrapModesDecideWhatHappensAfterTheEnd) {
  // 0.5 s clips, 45 frames = 0.75 s: a once-clip has stopped on its last
  // frame, a clamped one holds it and plays on, a loop is half way again.
  for (const WrapCase& c : {WrapCase{"swing", false, 0.0, 90}, WrapCase{"hold", true, 1.5, 90},
                            WrapCase{"loop", true, 1.5, 45}}) {
    SCOPED_TRACE(c.clip);
    anim.Play(c.clip);
    Frames(e, 45);
    EXPECT_EQ(anim.IsPlaying(c.clip), c.playingAfter45Frames);
    EXPECT_NEAR(anim.State(c.clip)->NormalizedTime(), c.normalizedAfter45Frames, 1e-5);
    EXPECT_NEAR(ArmAngle(rig), c.armAngleAfter45Frames, 0.01);
    anim.Stop();
  }
}

TEST_F(AnimationTest, OnceClipPlaysForItsLengthThenStops) {
  anim.Play("swing");
  Frames(e, 29);  // 0.483 s of 0.5
  EXPECT_TRUE(anim.IsPlaying("swing"));
  // 29 of 30 frames give 29/30 of 90 degrees, which is 87. The 30th reaches 0.5 s and stops the
  // clip within that same frame.
  EXPECT_NEAR(ArmAngle(rig), 90 * 29 / 30.0, 0.01);
  Frames(e, 1);
  EXPECT_FALSE(anim.IsPlaying("swing"));
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_EQ(anim.State("swing")->NormalizedTime(), 0);
}

TEST_F(AnimationTest, NormalizedTimeReachesFortyPercentAtFortyPercentOfTheLength) {
  struct Case {
    const char* clip;
    int framesToFortyPercent;  // 0.4 × length at 60 frames a second
  };
  for (const Case& c : {Case{"swing", 12}, Case{"bow1", 24}, Case{"bow15", 36}}) {
    SCOPED_TRACE(c.clip);
    anim.Play(c.clip);
    Frames(e, c.framesToFortyPercent - 1);
    EXPECT_LT(anim.State(c.clip)->NormalizedTime(), 0.4);
    Frames(e, 1);
    EXPECT_GE(anim.State(c.clip)->NormalizedTime(), 0.4);
    EXPECT_LT(anim.State(c.clip)->NormalizedTime(), 0.42);
    anim.Stop();
  }
}

TEST_F(AnimationTest, PlayDoesNotRewindAPlayingClipAndStopsTheOthersAtOnce) {
  anim.Play("idle");
  Frames(e, 6);
  anim.CrossFade("run");
  Frames(e, 6);
  ASSERT_TRUE(anim.IsPlaying("idle"));
  const double runTime = anim.State("run")->Time();

  // The default fade takes 0.3 s, so after 0.1 s idle is still fading out. Play must drop it and
  // give run full weight at once, yet keep run's clock where the fade had brought it.
  anim.Play("run");
  EXPECT_FALSE(anim.IsPlaying("idle"));
  EXPECT_EQ(anim.State("idle")->Weight(), 0);
  EXPECT_EQ(anim.State("run")->Time(), runTime);
  EXPECT_EQ(anim.State("run")->Weight(), 1);

  Frames(e, 3);
  anim.Play("run");
  EXPECT_NEAR(anim.State("run")->Time(), runTime + 3 * kFrame, 1e-6);

  anim.Play("idle");  // stopped before, so it starts over
  EXPECT_EQ(anim.State("idle")->Time(), 0);
  EXPECT_FALSE(anim.IsPlaying("run"));
}

// Units ask for their clip every step; only a request that changes what
// plays poses again. A pose set by hand shows whether the player posed.
TEST_F(AnimationTest, AskingAgainForWhatPlaysPosesNothingAgain) {
  // Neither idle nor run reaches 90 degrees, so any other angle after the request means the player
  // wrote the pose.
  auto posesAgain = [&](auto&& request) {
    rig.arm.GetTransform().SetLocalEulerAngles({90, 0, 0});
    request();
    anim.PoseIfChanged();
    return std::abs(ArmAngle(rig) - 90) > 1e-3f;
  };
  anim.Play("run");
  Frames(e, 3);
  anim.CrossFade("idle", 0.5f);
  Frames(e, 3);
  EXPECT_FALSE(posesAgain([&] { anim.CrossFade("idle", 0.5f); }));
  EXPECT_TRUE(posesAgain([&] { anim.CrossFade("idle", 0.25f); }));
  Frames(e, 60);  // run has faded out
  ASSERT_FALSE(anim.IsPlaying("run"));
  EXPECT_TRUE(posesAgain([&] { anim.Play("idle"); }));  // the fade's rate is reset
  EXPECT_FALSE(posesAgain([&] { anim.Play("idle"); }));
  EXPECT_TRUE(posesAgain([&] { anim.Play("run"); }));
  EXPECT_FALSE(posesAgain([&] { anim.Play("run"); }));
}

TEST_F(AnimationTest, CrossFadeKeepsTheFadingClipPlayingUntilItsWeightIsGone) {
  anim.Play("idle");
  Frames(e, 10);
  anim.CrossFade("swing");  // 0.3 s by default
  ASSERT_TRUE(anim.IsPlaying("swing"));
  struct Step {
    int frames;
    bool idlePlaying;
    float idleWeight;
  };
  // Frames count from the previous row. The fade lasts 18 frames, so idle loses 1/18 a frame:
  // 12/18 is left after 6, 6/18 after 12, 1/18 after 17 and nothing after 19. Swing has then
  // played 0.32 s of its 0.5 s.
  for (const Step& s : {Step{6, true, 2 / 3.0f}, Step{6, true, 1 / 3.0f}, Step{5, true, 1 / 18.0f},
                        Step{2, false, 0}}) {
    Frames(e, s.frames);
    EXPECT_EQ(anim.IsPlaying("idle"), s.idlePlaying) << "at " << e.time.Elapsed();
    EXPECT_NEAR(anim.State("idle")->Weight(), s.idleWeight, 1e-4);
    EXPECT_NEAR(anim.State("swing")->Weight(), 1 - s.idleWeight, 1e-4);
    EXPECT_TRUE(anim.IsPlaying("swing"));
  }
}

TEST_F(AnimationTest, CrossFadeAskedForEveryFrameStillEndsOnTime) {
  anim.Play("idle");
  Frames(e, 10);
  // A repeated request must leave the running fade alone. Restarting the 0.3 s from the current
  // weight each time would close only 1/18 of the remaining gap per frame, and idle would never
  // fade out.
  for (int i = 0; i < 17; ++i) {
    anim.CrossFade("run");
    Frames(e, 1);
  }
  EXPECT_TRUE(anim.IsPlaying("idle"));
  EXPECT_NEAR(anim.State("run")->Weight(), 17 / 18.0f, 1e-4);
  for (int i = 0; i < 2; ++i) {
    anim.CrossFade("run");
    Frames(e, 1);
  }
  EXPECT_FALSE(anim.IsPlaying("idle"));
  EXPECT_EQ(anim.State("run")->Weight(), 1);
}

TEST_F(AnimationTest, CrossFadeBlendsThePoses) {
  anim.Play("run");  // arm at 20..40 degrees
  anim.CrossFade("hold", 0.2f);
  Frames(e, 6);  // 0.1 s: half way; run at 22, hold at 18 degrees
  EXPECT_NEAR(ArmAngle(rig), 20, 0.05);
}

// A clip made in code may pose one object from two tracks: playing alone,
// it is still mixed as a blend of the two, not left to the last track.
TEST_F(AnimationTest, TwoTracksOnOneObjectAreMixed) {
  // Equal start and end angles make the result independent of time. Mixing 20 and 60 evenly gives
  // 40; the last track alone would give 60.
  AnimationClip twice = ArmClip("twice", 1.0f, EWrapMode::Loop, 20, 20);
  twice.tracks.push_back(ArmClip("", 1.0f, EWrapMode::Loop, 60, 60).tracks.front());
  e.System<AnimationSystem>().Library().Add(std::move(twice));
  Animation& other = AddPlayer(rig, {"twice"});
  other.Play("twice");
  Frames(e, 3);
  EXPECT_NEAR(ArmAngle(rig), 40, 0.05);
}

TEST_F(AnimationTest, UnknownClipIsRefusedWithOneWarning) {
  LogCapture log;
  anim.Play("idle");
  EXPECT_FALSE(anim.Play("dance"));
  EXPECT_FALSE(anim.CrossFade("dance"));
  EXPECT_TRUE(anim.IsPlaying("idle"));
  EXPECT_EQ(anim.State("dance"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipUnlessCodeChoseOne) {
  struct Case {
    std::string defaultClip;
    const char* playedFirst;
    const char* expected;
  };
  for (const Case& c : {Case{"", nullptr, "idle"}, Case{"swing", nullptr, "swing"}, Case{"swing", "run", "run"}}) {
    Rig other = MakeRig(e);
    auto& a = AddPlayer(other, {"idle", "run", "swing"});
    a.playAutomatically = true;
    a.defaultClip = c.defaultClip;
    // This comes before the first frame, so the automatic start finds run already chosen and must
    // not replace it with swing.
    if (c.playedFirst) a.Play(c.playedFirst);
    Frames(e, 1);
    EXPECT_TRUE(a.IsPlaying(c.expected)) << c.expected;
  }
}

TEST_F(AnimationTest, TimeStandsStillAtTimeScaleZero) {
  anim.Play("swing");
  Frames(e, 6);
  const float angle = ArmAngle(rig);
  e.time.SetTimeScale(0);
  Frames(e, 60);
  // Swing lasts 30 frames, so these 60 would have ended it if its clock had moved.
  EXPECT_TRUE(anim.IsPlaying("swing"));
  EXPECT_FLOAT_EQ(ArmAngle(rig), angle);
}

}  // namespace
