// The storm's flashes and thunder, and the drifting clouds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Lightning.h"
#include "game/world/ScrollUV_Clouds.h"

namespace hammerhold {
namespace {

// Steps storms and clouds through simulated frames of a fixed length and compares what they do
// with times and draws worked out beforehand. Random behaviour is made checkable by seeding the
// engine's generator, then either replaying the draws on a second one or reading the values a
// thunder routine leaves in its component. The fixture keeps its storm switched off until a test
// has set it up; flashes are found by comparing the bolt's active state from frame to frame.
constexpr double kFrame = 1.0 / 60;

void RunSeconds(engine::Engine& e, double seconds) {
  // Rounded, not cut: a quotient a hair below a whole number would otherwise lose a frame. 0.1 s
  // gives 6 frames.
  for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) e.Frame(kFrame);
}

// A storm object with its bolt and four thunder sources, as the main scene has it.
class Storm : public ::testing::Test {
 protected:
  Storm() : storm(engine.CreateObject("thunder_And_Lightning")) {
    // Off while it is wired up, so the component cannot start before its bolt and sounds are
    // assigned, and tests can still change its pauses.
    storm.SetActive(false);
    bolt = &engine.CreateObject("Lightning", &storm);
    bolt->SetActive(false);
    lightning = &storm.AddComponent<Lightning>();
    lightning->LightningBolt = bolt;
    engine::Ref<engine::AudioSource>* fields[] = {&lightning->ThunderAudioA, &lightning->ThunderAudioB,
                                                   &lightning->ThunderAudioC, &lightning->ThunderAudioD};
    for (int i = 0; i < 4; ++i) {
      auto& source = engine.CreateObject("Thunder" + std::to_string(i + 1), &storm).AddComponent<engine::AudioSource>();
      source.clip = "thunder" + std::to_string(i + 1);
      source.playOnAwake = false;
      sources[i] = &source;
      *fields[i] = &source;
    }
  }
  // The sound playing now, 1 to 4, or 0.
  int Playing() const {
    int playing = 0;
    for (int i = 0; i < 4; ++i)
      if (sources[i]->IsPlaying()) {
        EXPECT_EQ(playing, 0) << "two thunders at once";
        playing = i + 1;
      }
    return playing;
  }

  // Must stay above storm, whose initialiser creates an object in this engine.
  engine::Engine engine;
  engine::SceneObject& storm;
  engine::SceneObject* bolt = nullptr;
  Lightning* lightning = nullptr;
  std::array<engine::AudioSource*, 4> sources{};
};

TEST_F(Storm, FlashesAtTheSeededPausesAndLengths) {
  for (uint32_t seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("storm");
    engine::SceneObject& b = e.CreateObject("bolt", &o);
    b.SetActive(false);
    auto& l = o.AddComponent<Lightning>();
    l.LightningBolt = &b;
    e.random.Seed(seed);
    engine::Random twin;  // the same draws in the same order: pause, turn, sound, volume, flash
    twin.Seed(seed);
    double darkSince = 0, litSince = 0;
    engine::Quat before = b.GetTransform().LocalRotation();
    float pause = twin.Range(10.0f, 60.0f), length = 0;
    int flashes = 0;
    bool wasLit = false;
    // A routine wakes in the first frame at or after its time; the storm starts in the first frame.
    constexpr double kLate = 2.5 / 60;
    while (flashes < 3) {
      e.Frame(kFrame);
      const double t = e.time.Elapsed();
      if (b.ActiveSelf() && !wasLit) {
        EXPECT_NEAR(t - darkSince, pause, kLate) << "flash " << flashes;
        const int turn = twin.Range(1, 360);
        // Sound and volume are not checked here, but the draws must be taken or the twin's flash
        // length would come from the wrong place in the sequence.
        twin.Range(1, 5);
        twin.Range(0.2f, 1.0f);
        length = twin.Range(0.25f, 2.0f);
        const engine::Quat turned = before * engine::AngleAxis(static_cast<float>(turn), {0, 1, 0});
        // A quaternion and its negative are the same rotation, so the dot product of equal turns
        // may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(b.GetTransform().LocalRotation(), turned)), 1.0f, 1e-5f);
        // Continues from the actual rotation, so rounding does not add up over the turns.
        before = b.GetTransform().LocalRotation();
        litSince = t;
      } else if (!b.ActiveSelf() && wasLit) {
        EXPECT_NEAR(t - litSince, length, kLate) << "flash " << flashes;
        pause = twin.Range(10.0f, 60.0f);
        darkSince = t;
        ++flashes;
      }
      wasLit = b.ActiveSelf();
      // Three rounds take at most 3 * (60 + 2) = 186 s plus small delays, so this ends the loop if
      // a flash fails to come.
      ASSERT_LT(t, 200);
    }
  }
}

TEST_F(Storm, ConstantPausesStillVaryTheFlash) {
  lightning->offMin = lightning->offMax = 3;
  storm.SetActive(true);
  double lit = 0, shortest = 9, longest = 0;
  int flashes = 0;
  bool wasOn = false;
  double onSince = 0, offSince = 0;
  for (int i = 0; i < 60 * 200; ++i) {
    engine.Frame(kFrame);
    const double t = engine.time.Elapsed();
    if (bolt->ActiveSelf() && !wasOn) {
      if (flashes > 0) {
        EXPECT_NEAR(t - offSince, 3, 0.02);
      }
      ++flashes, onSince = t;
    } else if (!bolt->ActiveSelf() && wasOn) {
      lit = t - onSince, offSince = t;
      shortest = std::min(shortest, lit), longest = std::max(longest, lit);
    }
    wasOn = bolt->ActiveSelf();
  }
  EXPECT_GT(flashes, 40);  // 200 s of pauses of 3 s and flashes of 1.1 s on average
  EXPECT_GE(shortest, 0.25 - 0.02);
  EXPECT_LE(longest, 2 + 0.02);
  EXPECT_GT(longest - shortest, 1);
}

TEST_F(Storm, ThunderSoundsAndWaitsOverSeededDraws) {
  // Each run draws its sound and volume at once, up to its wait.
  storm.SetActive(true);
  // The storm's own start makes its draws in this frame, before the seed is set, so they do not
  // shift the sequence below.
  engine.Frame(kFrame);
  engine.random.Seed(2026);
  // Six places for 0 to 5: a sound just outside 1 to 4 is counted and then reported.
  std::array<int, 6> counts{};
  for (int i = 0; i < 4000; ++i) {
    lightning->StartRoutine(lightning->Soundfx());
    ASSERT_GE(lightning->ThunderRND, 0);
    ASSERT_LE(lightning->ThunderRND, 5);
    ++counts[lightning->ThunderRND];
    const float v = lightning->ThunderVol;
    ASSERT_GE(v, 0.2f);
    ASSERT_LE(v, 1.0f);
    // The louder, the sooner: volume 0.2 gives 5.2 s, 1 gives -2, and from 7/9 up the thunder is
    // due at once.
    ASSERT_NEAR(lightning->ThunderWait, 7 - 9 * v, 1e-5f);
    ASSERT_GE(lightning->ThunderWait, -2 - 1e-5f);
    ASSERT_LE(lightning->ThunderWait, 5.2f + 1e-5f);
  }
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[5], 0);
  for (int sound = 1; sound <= 4; ++sound) {
    SCOPED_TRACE(sound);
    EXPECT_GT(counts[sound], 850);  // 1000 expected; 850 is over 5 standard deviations away
    EXPECT_LT(counts[sound], 1150);
  }
  EXPECT_NEAR(Lightning::WaitFor(7.0f / 9), 0, 1e-5f);
  EXPECT_NEAR(Lightning::WaitFor(0.2f), 5.2f, 1e-5f);
  EXPECT_NEAR(Lightning::WaitFor(1), -2, 1e-5f);
}

TEST_F(Storm, ThunderPlaysItsOwnSoundAfterItsWaitAtItsVolume) {
  storm.SetActive(true);
  engine.Frame(kFrame);
  bool sawLate = false, sawAtOnce = false;
  for (uint32_t seed = 1; seed < 40 && !(sawLate && sawAtOnce); ++seed) {
    SCOPED_TRACE(seed);
    engine.random.Seed(seed);
    lightning->StartRoutine(lightning->Soundfx());
    const int sound = lightning->ThunderRND;
    const float volume = lightning->ThunderVol, wait = lightning->ThunderWait;
    // Waits above 0 and up to 0.1 s are skipped, as the checks need 0.05 s on either side. A wait
    // of 5.2 s is silent for 5.15 s, then must sound by 5.25 s.
    if (wait > 0.1f) {
      sawLate = true;
      RunSeconds(engine, wait - 0.05);
      EXPECT_EQ(Playing(), 0);
      EXPECT_EQ(lightning->ThunderRND, sound);
      RunSeconds(engine, 0.1);
    } else if (wait <= 0) {
      sawAtOnce = true;
      engine.Frame(kFrame);
    } else {
      continue;
    }
    EXPECT_EQ(Playing(), sound);
    EXPECT_FLOAT_EQ(sources[sound - 1]->volume, volume);
    EXPECT_EQ(lightning->ThunderRND, 0);
    // Silenced so that the next seed's check hears its own thunder alone.
    for (auto* s : sources) s->Stop();
    engine.Frame(kFrame);
  }
  EXPECT_TRUE(sawLate);
  EXPECT_TRUE(sawAtOnce);
}

TEST_F(Storm, GoesOnAfterItsObjectIsSwitchedOffAndOn) {
  lightning->offMin = lightning->offMax = 3;
  storm.SetActive(true);
  RunSeconds(engine, 1);
  storm.SetActive(false);  // Home
  RunSeconds(engine, 20);
  EXPECT_FALSE(bolt->ActiveSelf());
  EXPECT_EQ(Playing(), 0);
  storm.SetActive(true);  // a room with the storm
  int flashes = 0;
  bool wasOn = false;
  for (int i = 0; i < 60 * 20; ++i) {
    engine.Frame(kFrame);
    if (bolt->ActiveSelf() && !wasOn) ++flashes;
    wasOn = bolt->ActiveSelf();
  }
  // With rounds of at most 5 s, flashes at 0, 5, 10 and 15 s are the fewest that 20 s can hold.
  EXPECT_GE(flashes, 4);  // one at once (its pause had passed), then every 3.25 to 5 s
}

TEST(Clouds, OffsetFollowsGameTime) {
  engine::Engine e;
  engine::SceneObject& o = e.CreateObject("Clouds");
  auto& renderer = o.AddComponent<engine::MeshRenderer>();
  auto& clouds = o.AddComponent<ScrollUV_Clouds>();
  clouds.horizontalScrollSpeed = 0.5f;
  clouds.verticalScrollSpeed = -0.1f;
  RunSeconds(e, 2);
  auto expectAtNow = [&] {
    const float t = static_cast<float>(e.time.Elapsed());
    EXPECT_NEAR(renderer.textureOffset.x, t * 0.5f, 0.02f);
    EXPECT_NEAR(renderer.textureOffset.y, t * -0.1f, 0.01f);
  };
  expectAtNow();
  EXPECT_GT(renderer.textureOffset.x, 0.9f);
  e.time.SetTimeScale(0);  // the menu: the sky stands still
  // Taken before any frame at time scale 0, so a step made while paused would show.
  const engine::Vec2 paused = renderer.textureOffset;
  RunSeconds(e, 3);
  EXPECT_EQ(renderer.textureOffset, paused);
  e.time.SetTimeScale(1);
  // Each call toggles the scrolling: this one stops it, the next lets it go on. Game time keeps
  // running meanwhile, so x ends near 4.1 * 0.5 = 2.05, not 1.05.
  clouds.DoActivateTrigger();
  RunSeconds(e, 2);
  EXPECT_EQ(renderer.textureOffset, paused);
  clouds.DoActivateTrigger();
  RunSeconds(e, 0.1);
  expectAtNow();  // jumps to the current time, not where it stopped
}

TEST(Clouds, WithoutARendererItSwitchesItselfOff) {
  engine::Engine e;
  auto& clouds = e.CreateObject("Clouds").AddComponent<ScrollUV_Clouds>();
  RunSeconds(e, 0.5);
  EXPECT_FALSE(clouds.Enabled());
}

}  // namespace
}  // namespace hammerhold
