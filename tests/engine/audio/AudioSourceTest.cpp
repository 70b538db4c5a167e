/*
 * Drives AudioSource components through whole engine frames and checks when they start, stop and
 * report a position. The fixture fills the audio system's library with three short clips, and the
 * tests create sources on fresh objects and advance the engine at 60 frames a second. Most tests
 * run one frame before calling Play, so that the new source has started. What reaches the mixer is
 * read back from the NullMixer by clip name.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto& lib = e.System<AudioSystem>().Library();
    lib.Add(AudioClip::Generate("thunder", 0.5, 8000, [](double t) { return static_cast<float>(t); }));
    lib.Add(AudioClip::Generate("rain", 0.5, 8000, [](double) { return 0.1f; }));
    lib.Add(AudioClip::Generate("step", 1.0, 8000, [](double) { return 0.2f; }));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kFrame);
  }
  // The fields are set after AddComponent returns; playOnAwake still counts, since it takes effect
  // in the first frame that follows.
  AudioSource& Source(const char* clip, bool loop = false, bool playOnAwake = false) {
    auto& s = e.CreateObject(clip).AddComponent<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    s.playOnAwake = playOnAwake;
    return s;
  }
  // Returns the matching voice with the lowest id, or null when ids 1 to 63 hold none. The cast is
  // unchecked, so it relies on the fixture keeping a NullMixer in the audio system.
  const NullMixer::Voice* VoiceOf(const char* clip) {
    auto& mixer = static_cast<NullMixer&>(e.System<AudioSystem>().GetMixer());
    // Ids are handed out in order; the tests here play one voice at a time.
    for (VoiceId id = 1; id < 64; ++id)
      if (auto* v = mixer.Find(id); v && v->clip->Name() == clip) return v;
    return nullptr;
  }
  Engine e;
};

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthThenStops) {
  struct Case {
    const char* clip;
    int frames;  // its length in 60 Hz frames
  };
  for (const Case& c : {Case{"thunder", 30}, Case{"step", 60}}) {
    SCOPED_TRACE(c.clip);
    auto& s = Source(c.clip);
    Frames(1);
    s.Play();
    // One frame short of the end: for thunder 29 / 60 = 0.483 s of 0.5 s. The next frame ends it,
    // and Time then reads 0, not the length.
    Frames(c.frames - 1);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), (c.frames - 1) * kFrame, 1e-6);
    Frames(1);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0);
  }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStoppedOrUnlooped) {
  auto& rain = Source("rain", true);
  Frames(1);
  rain.Play();
  Frames(100);  // 1.667 s of a 0.5 s sound
  EXPECT_TRUE(rain.IsPlaying());
  // Three whole passes take 1.5 s of the 1.667 s, which leaves the position at 0.167 s.
  EXPECT_NEAR(rain.Time(), 100 * kFrame - 1.5, 1e-5);
  rain.loop = false;  // ends at the end of this pass, 0.333 s from now
  Frames(19);
  EXPECT_TRUE(rain.IsPlaying());
  Frames(1);
  EXPECT_FALSE(rain.IsPlaying());

  rain.loop = true;
  rain.Play();
  Frames(10);
  rain.Stop();
  EXPECT_FALSE(rain.IsPlaying());
}

TEST_F(AudioSourceTest, SoundsFollowGameTimeAndHoldStillInAPause) {
  struct Case {
    float timeScale;
    int framesAtScale;
    bool playing;
    double time;  // seconds into the 1 s sound afterwards
  };
  // Each case starts 0.5 s into the sound with 0.5 s left. At half speed that takes 60 frames and
  // at double speed 15, so the cases sit on either side of the end; at scale 0 even 600 frames
  // move nothing.
  for (const Case& c : {Case{0, 600, true, 0.5}, Case{0.5f, 59, true, 0.5 + 59 * kFrame / 2}, Case{0.5f, 60, false, 0},
                        Case{2, 14, true, 0.5 + 14 * kFrame * 2}, Case{2, 15, false, 0}}) {
    SCOPED_TRACE(c.timeScale);
    auto& step = Source("step");
    Frames(1);
    step.Play();
    Frames(30);
    e.time.SetTimeScale(c.timeScale);
    Frames(c.framesAtScale);
    EXPECT_EQ(step.IsPlaying(), c.playing);
    EXPECT_NEAR(step.Time(), c.time, 1e-5);
    // The cases share one engine, so the scale must go back to 1 before the next sound plays its
    // first 30 frames.
    e.time.SetTimeScale(1);
    step.Stop();
  }
}

TEST_F(AudioSourceTest, PauseThenResumeFinishesTheRestOfTheSound) {
  auto& thunder = Source("thunder");
  Frames(1);
  thunder.Play();
  Frames(12);
  e.time.SetTimeScale(0);
  Frames(300);
  e.time.SetTimeScale(1);
  // 12 + 17 = 29 of the sound's 30 frames; the 300 paused ones do not count.
  Frames(17);
  EXPECT_TRUE(thunder.IsPlaying());
  Frames(1);
  EXPECT_FALSE(thunder.IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndCarriesTheVolume) {
  auto& thunder = Source("thunder");
  Frames(1);
  thunder.volume = 0.3f;
  thunder.Play();
  Frames(20);
  thunder.Play();
  EXPECT_EQ(thunder.Time(), 0);
  ASSERT_NE(VoiceOf("thunder"), nullptr);
  EXPECT_FLOAT_EQ(VoiceOf("thunder")->volume, 0.3f);
  thunder.volume = 0.8f;
  // A changed volume field is given a frame to reach a voice that is already playing.
  Frames(1);
  EXPECT_FLOAT_EQ(VoiceOf("thunder")->volume, 0.8f);
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakeStartsAgain) {
  struct Case {
    bool playOnAwake;
    bool playingAfterStart;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.playOnAwake);
    auto& rain = Source("rain", true, c.playOnAwake);
    Frames(1);
    EXPECT_EQ(rain.IsPlaying(), c.playingAfterStart);
    // Makes the source play in both cases, so the deactivation below has something to stop.
    rain.Play();
    Frames(10);
    rain.GameObject().SetActive(false);
    EXPECT_FALSE(rain.IsPlaying());
    Frames(10);
    rain.GameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(rain.IsPlaying(), c.playOnAwake);
    if (c.playOnAwake) {
      EXPECT_NEAR(rain.Time(), 0, 1e-9);  // from the beginning
    }
    rain.SetEnabled(false);
    Frames(1);
    rain.SetEnabled(true);
    // No frame runs after enabling, so this checks only that SetEnabled does not itself start the
    // sound.
    EXPECT_FALSE(rain.IsPlaying());
  }
}

TEST_F(AudioSourceTest, WhatCannotPlayDoesNotPlay) {
  LogCapture log;
  auto& missing = Source("nothing");
  auto& hidden = Source("thunder");
  Frames(1);
  missing.Play();
  hidden.GameObject().SetActive(false);
  hidden.Play();
  Frames(1);
  EXPECT_FALSE(missing.IsPlaying());
  EXPECT_FALSE(hidden.IsPlaying());
  EXPECT_TRUE(log.Contains("no sound named 'nothing'"));
  // The count covers the whole test, including the frame after the two Play calls, so a warning
  // repeated in each frame would break it.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
  auto& rain = Source("rain", true);
  Frames(1);
  rain.Play();
  ASSERT_NE(VoiceOf("rain"), nullptr);
  e.Destroy(&rain.GameObject());
  // Destroy is followed by a frame before the check. The voice is then looked up by clip name, as
  // the reference to the component may no longer be valid.
  Frames(1);
  EXPECT_EQ(VoiceOf("rain"), nullptr);
}

TEST_F(AudioSourceTest, SceneFieldsLoadAndPlayOnStart) {
  e.Adopt(SceneLoader::LoadText(R"({"objects": [{"id": "rain", "name": "Rain", "components": [
      {"type": "AudioSource", "clip": "rain", "volume": 0.4, "loop": true, "playOnAwake": true}]}]})",
                                "scene"));
  auto* rain = e.Find("Rain")->GetComponent<AudioSource>();
  ASSERT_NE(rain, nullptr);
  // 90 frames are 1.5 s of a 0.5 s clip, so it can still be playing only if the loop field was
  // loaded.
  Frames(90);
  EXPECT_TRUE(rain->IsPlaying());
  EXPECT_FLOAT_EQ(VoiceOf("rain")->volume, 0.4f);
}

}  // namespace
