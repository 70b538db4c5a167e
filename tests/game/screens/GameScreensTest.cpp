// The loading screen and the main menu as the player sees them, rendered
// offscreen at 1280x720 through the real renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/platform/Desktop.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/BuildScenes.h"
#include "support/TempDir.h"

namespace hammerhold {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class GameScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SetSystemLanguage(engine::SystemLanguage::English);
    engine::EngineSettings settings;
    settings.dataFolder = folder.Path();
    game = std::make_unique<engine::Engine>(settings);
    game->SetBuildScenes(BuildScenes());
    game->LoadScene(0);
    engine::WindowOptions window;
    window.hidden = true;
    window.vsync = false;
    engine::AttachDesktop(*game, window);
  }

  engine::Bitmap ShotAt(double seconds, const char* name) {
    while (game->time.UnscaledElapsed() + kFrame < seconds) game->Frame(kFrame);
    engine::Bitmap image = engine::CaptureFrame(*game, kFrame);
    if (const char* dir = std::getenv("HH_SCREENSHOT_DIR")) engine::WritePng(std::string(dir) + "/" + name, image);
    return image;
  }

  // The colour just inside the left edge of a UI element, where no label is.
  const uint8_t* FaceOf(const engine::Bitmap& image, const char* name) {
    const auto rect = game->Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
    return image.At(int(rect->min.x + 6), image.height - 1 - int(rect->Center().y));
  }
  const uint8_t* LeftOf(const engine::Bitmap& image, const char* name, float gap) {
    const auto rect = game->Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
    return image.At(int(rect->min.x - gap), image.height - 1 - int(rect->Center().y));
  }

  hammerhold::testing::TempDir folder;  // one per test: ctest runs them at once
  std::unique_ptr<engine::Engine> game;
};

size_t Colours(const engine::Bitmap& image) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i < image.pixels.size(); i += 4)
    colours.insert(image.pixels[i] << 16 | image.pixels[i + 1] << 8 | image.pixels[i + 2]);
  return colours.size();
}

int Distance(const uint8_t* a, const uint8_t* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST_F(GameScreens, LoadingScreenThenMainMenu) {
  const engine::Bitmap loading = ShotAt(1.0, "loading.png");
  EXPECT_EQ(loading.width, 1280);
  EXPECT_EQ(loading.height, 720);
  EXPECT_GT(Colours(loading), 100u);
  // The label's letters stand out from the backdrop.
  const auto label = game->Find("lblLoading")->GetComponent<engine::RectTransform>()->ScreenRect();
  int brightest = 0;
  for (int x = int(label->min.x); x < int(label->Max().x); ++x) {
    const uint8_t* p = loading.At(x, loading.height - 1 - int(label->Center().y));
    brightest = std::max(brightest, p[0] + p[1] + p[2]);
  }
  EXPECT_GT(brightest, 500);

  const engine::Bitmap menu = ShotAt(4.0, "menu.png");
  EXPECT_EQ(menu.width, 1280);
  EXPECT_EQ(menu.height, 720);
  EXPECT_GT(Colours(menu), 300u) << "the world faint behind the backdrop, and the text";
  EXPECT_GT(Distance(FaceOf(menu, "btNew"), LeftOf(menu, "btNew", 40)), 60) << "New stands out from the menu";
  // The menu's backdrop hides the controls and the health bar of the game behind it.
  EXPECT_LT(Distance(FaceOf(menu, "btHome"), LeftOf(menu, "btHome", 40)), 12) << "Home shows through the menu";
  EXPECT_LT(Distance(FaceOf(menu, "playerHealthBar"), LeftOf(menu, "playerHealthBar", -200)), 12)
      << "the health bar shows through the menu";
}

TEST_F(GameScreens, CloudsDriftAcrossTheSky) {
  ShotAt(3.5, "before.png");
  // The menu camera held still, so that only the sky can change.
  game->Find("cameraMain")->GetComponent<engine::Animator>()->SetEnabled(false);
  game->Find("pnlMain")->SetActive(false);  // its backdrop would hide the sky
  const engine::Bitmap first = ShotAt(4.0, "sky1.png");
  const engine::Bitmap later = ShotAt(7.0, "sky2.png");
  // Rows from the top; the clouds fill the upper part of the picture.
  auto changed = [&](int fromRow, int toRow) {
    int count = 0;
    for (int y = fromRow; y < toRow; ++y)
      for (int x = 0; x < first.width; ++x) count += Distance(first.At(x, y), later.At(x, y)) > 6;
    return count;
  };
  EXPECT_GT(changed(0, 200), first.width * 200 / 20) << "the clouds have moved";
  EXPECT_LT(changed(600, 720), first.width * 120 / 100) << "the ground stays";
}

}  // namespace
}  // namespace hammerhold
