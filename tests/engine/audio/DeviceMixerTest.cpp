/*
 * Pulls samples out of a DeviceMixer as an audio device would and measures them. Two clocks run
 * side by side: Mix moves what is heard, while Advance moves game time, which decides IsPlaying
 * and Position. The tests set up voices with simple waves, pull a number of frames and count
 * audible frames, zero crossings or the largest jump between neighbours. One test pulls on a
 * second thread while voices are being controlled, and the last one drives the mixer through the
 * engine and its time scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeviceMixer.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

constexpr int kDeviceRate = 48000;
// 240 frames at this rate. Several tests expect exactly one less to be audible, as the last frame
// of a fade is already zero, so this has to match the mixer's own fade length.
constexpr int kFadeFrames = kDeviceRate / 200;  // 5 ms

std::shared_ptr<const AudioClip> Clip(double seconds, int rate, std::function<float(double)> wave) {
  return std::make_shared<const AudioClip>(AudioClip::Generate("clip", seconds, rate, wave));
}

// A constant wave stays the same under resampling, so the output shows the gain alone.
std::shared_ptr<const AudioClip> Level(float value, double seconds = 1, int rate = 8000) {
  return Clip(seconds, rate, [value](double) { return value; });
}

// Phase-shifted off zero at the sample points, so every frame of it sounds.
std::shared_ptr<const AudioClip> Sine(double hz, double seconds, int rate = 8000) {
  return Clip(seconds, rate, [hz](double t) { return static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * t + 0.3)); });
}

// The left channel of `frames` pulled frames.
std::vector<float> Pull(DeviceMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames * mixer.Channels()));
  mixer.Mix(out);
  std::vector<float> left;
  // Samples are interleaved, so stepping by the channel count picks the first one of each frame.
  for (size_t i = 0; i < out.size(); i += mixer.Channels()) left.push_back(out[i]);
  return left;
}

int Sounding(const std::vector<float>& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](float v) { return std::abs(v) > 1e-6f; }));
}

// Counts one per cycle: the earlier sample must be strictly negative, so a sample of exactly zero
// is not counted twice.
int RisingZeroCrossings(const std::vector<float>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n;
}

// A click shows up as one large jump between neighbouring samples, while a fade spreads the same
// change over many small ones.
float LargestStep(const std::vector<float>& s) {
  float m = 0;
  for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
  return m;
}

TEST(DeviceMixer, LevelsFollowVolumeOnEveryChannelAndVoicesAdd) {
  struct Case {
    std::vector<std::pair<float, float>> voices;  // clip level, volume
    float expected;
  };
  const std::vector<Case> cases = {
      {{{0.8f, 1}}, 0.8f},
      {{{0.8f, 0.5f}}, 0.4f},
      {{{0.3f, 1}, {0.2f, 1}}, 0.5f},
      {{{0.3f, 1}, {-0.5f, 0.5f}}, 0.05f},
      {{{0.7f, 1}, {0.6f, 1}}, 1.0f},  // the sum is clipped, not wrapped
  };
  for (const Case& c : cases) {
    DeviceMixer mixer(kDeviceRate, 2);
    for (auto [level, volume] : c.voices) mixer.Start(Level(level), volume, false);
    std::vector<float> out(2000);
    mixer.Mix(out);
    // Checked from sample 0 on both channels, so a voice begins at its full level without a
    // fade-in.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], c.expected, 1e-5) << "sample " << i;
  }
}

TEST(DeviceMixer, StereoClipKeepsItsChannels) {
  DeviceMixer mixer(kDeviceRate, 2);
  std::vector<float> samples;
  for (int i = 0; i < 800; ++i) samples.insert(samples.end(), {0.5f, -0.25f});
  mixer.Start(std::make_shared<const AudioClip>("s", 8000, 2, samples), 1, false);
  std::vector<float> out(200);
  mixer.Mix(out);
  for (size_t i = 0; i < out.size(); i += 2) {
    ASSERT_FLOAT_EQ(out[i], 0.5f);
    ASSERT_FLOAT_EQ(out[i + 1], -0.25f);
  }
}

TEST(DeviceMixer, OneShotLastsItsLengthAtAnyPairOfRates) {
  for (auto [clipRate, deviceRate] : {std::pair{8000, 48000}, {22050, 44100}, {48000, 22050}, {44100, 44100}}) {
    SCOPED_TRACE(std::to_string(clipRate) + " Hz clip on a " + std::to_string(deviceRate) + " Hz device");
    DeviceMixer mixer(deviceRate, 1);
    mixer.Start(Level(0.5f, 0.25, clipRate), 1, false);
    // The clip lasts a quarter second whatever its own rate: 12000 frames at 48000 Hz, 5512 at
    // 22050 Hz. One frame of rounding is allowed.
    EXPECT_NEAR(Sounding(Pull(mixer, deviceRate)), deviceRate / 4, 1);
    EXPECT_EQ(Sounding(Pull(mixer, 1000)), 0);
  }
}

TEST(DeviceMixer, ResampledPitchAndLengthFollowTheTimeScale) {
  for (double speed : {1.0, 2.0, 0.5}) {
    SCOPED_TRACE(speed);
    DeviceMixer mixer(kDeviceRate, 2);
    mixer.SetSpeed(speed);
    mixer.Start(Sine(440, 1), 1, false);
    const auto out = Pull(mixer, 3 * kDeviceRate);
    // The number of cycles is the same at each speed, while the frames they fill change: 48000,
    // 24000 and 96000. Pitch therefore rises and falls with the speed. Three seconds are pulled so
    // that the slowest case, two seconds long, can finish.
    EXPECT_NEAR(RisingZeroCrossings(out), 440, 2);
    EXPECT_NEAR(Sounding(out), kDeviceRate / speed, kDeviceRate * 0.01);
  }
}

TEST(DeviceMixer, LoopRunsOnWithoutASeamUntilUnlooped) {
  DeviceMixer mixer(kDeviceRate, 2);
  // Ten whole cycles, so the loop is one unbroken tone.
  const VoiceId voice = mixer.Start(Sine(100, 0.1), 1, true);
  const auto looped = Pull(mixer, kDeviceRate);
  EXPECT_EQ(Sounding(looped), kDeviceRate);
  EXPECT_NEAR(RisingZeroCrossings(looped), 100, 1);
  EXPECT_LT(LargestStep(looped), 0.01f);  // a 100 Hz sine at 0.5 moves at most 0.0066 per frame

  mixer.SetLoop(voice, false);
  // One pass is 0.1 s, or 4800 frames, so the voice may finish the pass it is in but not begin
  // another.
  EXPECT_LE(Sounding(Pull(mixer, kDeviceRate)), kDeviceRate / 10);
  EXPECT_EQ(Sounding(Pull(mixer, 100)), 0);
}

TEST(DeviceMixer, StopVolumeAndPauseFadeInsteadOfClicking) {
  struct Case {
    const char* label;
    std::function<void(DeviceMixer&, VoiceId)> change;
  };
  const std::vector<Case> cases = {
      {"stop", [](DeviceMixer& m, VoiceId v) { m.Stop(v); }},
      {"volume 0", [](DeviceMixer& m, VoiceId v) { m.SetVolume(v, 0); }},
      {"pause", [](DeviceMixer& m, VoiceId) { m.SetSpeed(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DeviceMixer mixer(kDeviceRate, 2);
    const VoiceId voice = mixer.Start(Level(0.8f), 1, false);
    // Gets the voice playing at its level before the change, so the fade has somewhere to fall
    // from.
    Pull(mixer, 100);
    c.change(mixer, voice);
    const auto out = Pull(mixer, 2 * kFadeFrames);
    EXPECT_GT(out[0], 0.7f);
    // Falling from 0.8 over 240 frames moves about 0.0033 per frame, while an abrupt stop would
    // jump by 0.8.
    EXPECT_LT(LargestStep(out), 0.01f);
    EXPECT_EQ(Sounding({out.begin() + kFadeFrames, out.end()}), 0);
  }
}

TEST(DeviceMixer, PauseHoldsTheSoundWhereItWas) {
  DeviceMixer mixer(kDeviceRate, 1);
  // The wave's value is its time in seconds, so a sample at full volume tells the position in the
  // clip.
  mixer.Start(Clip(1, 8000, [](double t) { return static_cast<float>(t); }), 1, false);
  const float before = Pull(mixer, kDeviceRate / 4).back();
  mixer.SetSpeed(0);
  EXPECT_EQ(Sounding(Pull(mixer, kDeviceRate)), kFadeFrames - 1);  // the fade, then silence
  mixer.SetSpeed(1);
  const float after = Pull(mixer, kFadeFrames * 2).back();
  // A quarter second in, plus the two fades and this pull: not a second on.
  EXPECT_NEAR(before, 0.25f, 0.001f);
  // The clip moves on during a fade: 0.25 s, 0.005 s of fade-out, then 480 frames or 0.01 s after
  // resuming, 0.265 s in all.
  EXPECT_NEAR(after, 0.25f + 3 * 0.005f, 0.002f);
}

TEST(DeviceMixer, VoiceStartedDuringAPauseWaitsForTheGame) {
  DeviceMixer mixer(kDeviceRate, 1);
  mixer.SetSpeed(0);
  mixer.Start(Level(0.5f), 1, false);
  EXPECT_EQ(Sounding(Pull(mixer, 1000)), 0);
  mixer.SetSpeed(1);
  const auto out = Pull(mixer, 1000);
  EXPECT_NEAR(out.back(), 0.5f, 1e-6);
}

TEST(DeviceMixer, PlayingAndPositionAreGameTimeNotPulledFrames) {
  DeviceMixer mixer(kDeviceRate, 2);
  const VoiceId voice = mixer.Start(Level(0.5f, 0.5), 1, false);
  Pull(mixer, 2 * kDeviceRate);  // the device plays it through
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.Position(voice), 0);
  mixer.Advance(0.3);
  EXPECT_DOUBLE_EQ(mixer.Position(voice), 0.3);
  mixer.SetSpeed(0);
  mixer.Advance(0);
  EXPECT_DOUBLE_EQ(mixer.Position(voice), 0.3);
  // Speed is still 0 here, yet the voice ends: Advance takes game seconds as they are given and
  // does not scale them by the speed. 0.3 + 0.2 reaches the length of 0.5.
  mixer.Advance(0.2);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.Position(voice), 0);
}

TEST(DeviceMixer, DeviceFarBehindTheGameFadesWhatTheGameHasFinished) {
  DeviceMixer mixer(kDeviceRate, 1);
  mixer.Start(Level(0.5f, 2), 1, false);
  mixer.Advance(2.1);  // over in game time; the device has played nothing yet
  EXPECT_EQ(Sounding(Pull(mixer, 1000)), 1000) << "a late device still plays the tail";
  // Game time is now 0.4 s past the clip's end, against 0.1 s before. The lag a device is allowed
  // lies between the two, and beyond it the tail is faded out.
  mixer.Advance(0.3);
  EXPECT_EQ(Sounding(Pull(mixer, 1000)), kFadeFrames - 1);
}

TEST(DeviceMixer, PullingOnAnotherThreadWhileTheGameControlsVoices) {
  DeviceMixer mixer(kDeviceRate, 2);
  std::atomic<bool> done = false;
  std::thread device([&] {
    std::vector<float> block(512);
    while (!done) {
      mixer.Mix(block);
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // a device pulls a block at a time
    }
  });
  std::vector<VoiceId> voices;
  for (int i = 0; i < 2000; ++i) {
    voices.push_back(mixer.Start(Level(0.1f, 0.05), 0.5f, i % 40 == 0));
    // Here and in SetVolume below the ids may belong to voices that have long ended, since each
    // clip is over after five Advance calls unless it loops. Calls on such ids must do no harm.
    if (i % 4 == 1) mixer.Stop(voices[i / 2]);
    mixer.SetVolume(voices[i / 3], 0.2f);
    mixer.SetSpeed(i % 50 == 0 ? 0 : 1);
    mixer.Advance(0.01);
  }
  done = true;
  // The thread uses the mixer and the flag by reference, so it has to finish before the closing
  // checks pull from the mixer here.
  device.join();
  for (VoiceId v : voices) mixer.Stop(v);
  // Stopped voices still sound while they fade, so one fade length is pulled before silence is
  // expected.
  Pull(mixer, kFadeFrames);
  EXPECT_EQ(Sounding(Pull(mixer, 100)), 0);
}

TEST(DeviceMixer, AudioSystemPausesItWithTheTimeScale) {
  Engine e;
  auto& audio = e.System<AudioSystem>();
  audio.SetMixer(std::make_unique<DeviceMixer>(kDeviceRate, 2));
  auto& mixer = static_cast<DeviceMixer&>(audio.GetMixer());
  audio.Library().Add(AudioClip::Generate("hum", 2, 8000, [](double) { return 0.5f; }));
  auto& source = e.CreateObject("hum").AddComponent<AudioSource>();
  source.clip = "hum";
  // Play is never called: the source sounds after its first frame because playOnAwake is on by
  // default.
  e.Frame(1.0 / 60);
  EXPECT_EQ(Sounding(Pull(mixer, 1000)), 1000);
  e.time.SetTimeScale(0);
  // The new time scale reaches the mixer during a frame, so each change needs one before the next
  // pull.
  e.Frame(1.0 / 60);
  EXPECT_EQ(Sounding(Pull(mixer, 1000)), kFadeFrames - 1);
  e.time.SetTimeScale(1);
  e.Frame(1.0 / 60);
  EXPECT_EQ(Sounding(Pull(mixer, 1000)), 1000);
}

}  // namespace
