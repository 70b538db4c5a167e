// Screenshots of play through the real renderer at 1280x720: the courtyard
// with the HUD, a pressed button, a fight in the sun's shadows, a flash of
// lightning and the dwarves' tunnel. HH_SCREENSHOT_DIR keeps them (the README says how).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Desktop.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/BuildScenes.h"
#include "game/controller/CanvasUI.h"
#include "game/data/SaveFiles.h"
#include "game/data/SaveJson.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/IPlayer.h"

namespace hammerhold {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Look : public testing::Test {
 protected:
  // The saved game's room, and where the hero stands in it.
  virtual const char* Room() const { return "RoomMain"; }
  virtual const char* HeroAt() const { return R"("x": 2, "y": 1.1, "z": -12)"; }

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SetSystemLanguage(engine::SystemLanguage::English);
    engine::EngineSettings settings;
    // A folder per test: ctest runs this file's tests at once, and each clears its own folder.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    settings.dataFolder = std::filesystem::temp_directory_path() /
                          (std::string("hammerhold-look-") + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(settings.dataFolder);
    std::filesystem::create_directories(settings.dataFolder);
    // A game in the courtyard, so Load puts the hero there with the HUD.
    SaveFiles(settings.dataFolder)
        .Save(std::get<GameData>(SaveFromJson(R"({"$type": "GameData", "dicSlot": {"Slot1": {"roomName": ")" +
          std::string(Room()) + R"(", "playerData": {)" + HeroAt() + R"(, "rx": 0, "ry": 0, "rz": 0, "rw": 1, "unitType": 0,
                         "orginalType": 1, "gameType": 0, "energy": 70, "cubeMissionName": null},
          "dicRoomData": {}, "dicMissionCubeData": {}}}})")));
    game = std::make_unique<engine::Engine>(settings);
    game->SetBuildScenes(BuildScenes());
    game->LoadScene(0);
    engine::WindowOptions window;
    window.hidden = true;
    window.vsync = false;
    window.sound = false;
    engine::AttachDesktop(*game, window);
  }

  void Wait(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) game->Frame(kFrame);
  }
  engine::Vec2 Centre(const char* name) {
    return game->Find(name)->GetComponent<engine::RectTransform>()->ScreenRect()->Center();
  }
  void Click(const char* name) {
    game->System<engine::EventSystem>().PointerDown(0, Centre(name));
    game->Frame(kFrame);
    game->System<engine::EventSystem>().PointerUp(0, Centre(name));
    Wait(0.2);
  }
  engine::Bitmap Shot(const char* name) {
    engine::Bitmap image = engine::CaptureFrame(*game, kFrame);
    if (const char* dir = std::getenv("HH_SCREENSHOT_DIR")) engine::WritePng(std::string(dir) + "/" + name, image);
    return image;
  }
  const uint8_t* At(const engine::Bitmap& image, engine::Vec2 screen) {
    return image.At(int(screen.x), image.height - 1 - int(screen.y));
  }

  std::unique_ptr<engine::Engine> game;
};

int Brightness(const uint8_t* p) { return p[0] + p[1] + p[2]; }

double MeanBrightness(const engine::Bitmap& image) {
  double sum = 0;
  for (size_t i = 0; i < image.pixels.size(); i += 4) sum += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2];
  return sum / (image.pixels.size() / 4);
}

// Pixels clearly darker in `a` than in `b`.
int Darker(const engine::Bitmap& a, const engine::Bitmap& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4)
    n += Brightness(&a.pixels[i]) + 40 < Brightness(&b.pixels[i]);
  return n;
}

TEST_F(Look, CourtyardHudFightAndLightning) {
  Wait(3.5);
  Click("btLoad");
  Click("btSloat1");
  ASSERT_TRUE(game->Find("pnlJoystick")->ActiveInHierarchy());
  Wait(1.0);

  const engine::Bitmap courtyard = Shot("courtyard.png");
  // The icons are drawn light on the button faces, off their centres' dark rims.
  const engine::Vec2 sword = Centre("btSword");
  EXPECT_GT(Brightness(At(courtyard, sword)), 500) << "sword icon";
  EXPECT_GT(Brightness(At(courtyard, Centre("btArrow") + engine::Vec2(0, 0))), 450) << "bow icon (its arrow)";

  game->System<engine::EventSystem>().PointerDown(1, sword);
  const engine::Bitmap pressed = Shot("hud-pressed.png");
  const engine::Vec2 face = sword + engine::Vec2(-50, 0);
  EXPECT_LT(Brightness(At(pressed, face)) + 30, Brightness(At(courtyard, face))) << "the pressed face darkens";
  game->System<engine::EventSystem>().PointerUp(1, sword);

  // Orcs and elves meet in front of the hero.
  CanvasUI* canvas = game->FindComponents<CanvasUI>().front();
  for (int i = 0; i < 5; ++i) {
    engine::SceneObject& orc = engine::SpawnPrefab(*game, i % 2 ? "orcInfantry" : "orcWolf");
    orc.GetTransform().SetPosition({-3.0f + i * 1.8f, 0.1f, 0});
    orc.GetTransform().SetEulerAngles({0, 180, 0});
    orc.GetComponent<EnemyWarrior>()->canvasUI = canvas;
    engine::SceneObject& elf = engine::SpawnPrefab(*game, i % 2 ? "elfHeavyInfantry" : "elfLightInfantry");
    elf.GetTransform().SetPosition({-3.0f + i * 1.8f, 0.1f, -4});
    elf.GetComponent<IPlayer>()->canvasUI = canvas;
  }
  Wait(1.2);
  const engine::Bitmap fight = Shot("fight.png");
  auto* settings = game->FindComponents<engine::RenderSettings>().back();
  settings->shadows = false;
  const engine::Bitmap unshadowed = engine::CaptureFrame(*game, 0);
  settings->shadows = true;
  EXPECT_GT(Darker(fight, unshadowed), 5000) << "shadows darken the ground";

  engine::SceneObject* storm = game->Find("thunder_And_Lightning");
  storm->SetActive(true);
  storm->FindChild("Lightning")->SetActive(true);
  const engine::Bitmap flash = Shot("lightning.png");
  EXPECT_GT(MeanBrightness(flash), MeanBrightness(fight) * 1.25) << "the flash lights the scene";
  int white = 0;
  for (int y = 0; y < flash.height / 2; ++y)
    for (int x = 0; x < flash.width; ++x) white += Brightness(flash.At(x, y)) > 720;
  EXPECT_GT(white, 150) << "the bolt shows in the sky";
}

// Down the dwarves' tunnel from its cave: rock walls in torchlight.
class LookInTunnel : public Look {
 protected:
  const char* Room() const override { return "RoomTunnel"; }
  const char* HeroAt() const override { return R"("x": -400, "y": 1.1, "z": 29)"; }
};

TEST_F(LookInTunnel, TorchlitPassage) {
  Wait(3.5);
  Click("btLoad");
  Click("btSloat1");
  ASSERT_TRUE(game->Find("RoomTunnel")->ActiveInHierarchy());
  Wait(1.0);
  const engine::Bitmap tunnel = Shot("tunnel.png");
  int torchlight = 0;
  for (int y = 0; y < tunnel.height / 2; ++y)  // the upper half of the picture
    for (int x = 0; x < tunnel.width; ++x) {
      const uint8_t* p = tunnel.At(x, y);
      torchlight += p[0] > 200 && p[1] > 110 && p[2] < 140;
    }
  EXPECT_GT(torchlight, 1500) << "the torches glow along the walls";
  EXPECT_GT(MeanBrightness(tunnel), 45) << "the rock is seen, not a black picture";
}

}  // namespace
}  // namespace hammerhold
