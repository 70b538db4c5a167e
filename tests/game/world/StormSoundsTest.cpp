// The main scene's rain and thunder sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Light.h"
#include "game/world/Lightning.h"

namespace hammerhold {
namespace {

// Loads the main scene and drives its storm objects by activating them and running frames, then
// asks the audio sources and lights what state they are in. The constructor adopts the scene and
// runs one frame, so each test starts with it already running. Lookups include inactive objects,
// because the tests begin before the storm is switched on.
class StormSounds : public ::testing::Test {
 protected:
  StormSounds() {
    engine.Adopt(engine::SceneLoader::LoadFile(std::filesystem::path(HH_ASSET_DIR) / "scenes/main.json"));
    engine.Frame(kFrame);
  }
  engine::AudioSource& Source(const char* object) {
    engine::SceneObject* o = engine.FindIncludingInactive(object);
    EXPECT_NE(o, nullptr) << object;
    return *o->GetComponent<engine::AudioSource>();
  }

  static constexpr double kFrame = 1.0 / 60;
  // Declared before the engine, so it is already capturing when the constructor loads the scene.
  engine::LogCapture log;
  engine::Engine engine;
};

TEST_F(StormSounds, RainLoopsWhileTheStormIsOn) {
  engine::AudioSource& rain = Source("rain_Audio");
  EXPECT_FALSE(rain.IsPlaying());
  rain.GameObject().SetActive(true);
  // 600 frames make 10 s; a source that did not loop would have fallen silent by the end.
  for (int i = 0; i < 10 * 60; ++i) engine.Frame(kFrame);  // longer than the clip
  EXPECT_TRUE(rain.IsPlaying());
  rain.GameObject().SetActive(false);
  engine.Frame(kFrame);
  EXPECT_FALSE(rain.IsPlaying());
}

TEST_F(StormSounds, FourThundersWaitForTheLightning) {
  engine.FindIncludingInactive("thunder_And_Lightning")->SetActive(true);
  engine.Frame(kFrame);
  for (const char* name : {"ThunderAudioA", "ThunderAudioB", "ThunderAudioC", "ThunderAudioD"}) {
    SCOPED_TRACE(name);
    engine::AudioSource& thunder = Source(name);
    EXPECT_FALSE(thunder.IsPlaying());
    thunder.Play();
    EXPECT_TRUE(thunder.IsPlaying());
  }
  // The capture began before the scene was loaded, so a warning from loading fails this too, not
  // just one from playing.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(StormSounds, TheFlashLightsTheScene) {
  engine::SceneObject& storm = *engine.FindIncludingInactive("thunder_And_Lightning");
  auto* lightning = storm.GetComponent<Lightning>();
  ASSERT_NE(lightning, nullptr);
  for (auto* source : {&lightning->ThunderAudioA, &lightning->ThunderAudioB, &lightning->ThunderAudioC,
                       &lightning->ThunderAudioD})
    EXPECT_TRUE(*source);
  ASSERT_TRUE(lightning->LightningBolt);
  auto* flash = lightning->LightningBolt->GetComponent<engine::Light>();
  ASSERT_NE(flash, nullptr);
  storm.SetActive(true);
  lightning->LightningBolt->SetActive(true);
  // The renderer lights the scene with every active light, the sun first.
  auto lit = [&] {
    // Queried anew on each call, so the change made by SetActive must show at once, without a
    // frame in between.
    const auto lights = engine.FindComponents<engine::Light>();
    return std::find(lights.begin(), lights.end(), flash) != lights.end();
  };
  EXPECT_TRUE(lit());
  EXPECT_NE(engine.FindComponents<engine::Light>().front(), flash);
  lightning->LightningBolt->SetActive(false);
  EXPECT_FALSE(lit());
}

}  // namespace
}  // namespace hammerhold
