// Renders a small menu scene through SDL's offscreen driver (EGL, no
// display needed) and checks the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Desktop.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class OffscreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine_.Adopt(SceneLoader::LoadFile(std::filesystem::path(HH_TEST_DIR) / "engine/platform/menu_scene.json"));
    WindowOptions window;
    window.hidden = true;
    window.vsync = false;
    window.sound = false;
    AttachDesktop(engine_, window);
  }

  // The pixel at a UI rectangle's centre, in image rows (top to bottom).
  const uint8_t* CentreOf(const Bitmap& image, const char* name) {
    const auto rect = engine_.Find(name)->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 c = rect->Center();
    return image.At(int(c.x), image.height - 1 - int(c.y));
  }

  Engine engine_;
};

int Distance(const uint8_t* a, const uint8_t* b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]); }

TEST_F(OffscreenRender, MenuSceneHasSceneryPanelAndButtons) {
  for (int i = 0; i < 3; ++i) engine_.Frame(kFrame);
  const Bitmap image = CaptureFrame(engine_, kFrame);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  std::set<uint32_t> colours;
  for (size_t i = 0; i < image.pixels.size(); i += 4)
    colours.insert(image.pixels[i] << 16 | image.pixels[i + 1] << 8 | image.pixels[i + 2]);
  EXPECT_GT(colours.size(), 1000u) << "sky gradient, textures, lighting and text give many colours";

  const uint8_t* panelEdge = image.At(1280 / 2 - 170, 720 / 2 + 130);  // inside the panel, beside the buttons
  for (const char* button : {"btNew", "btLoad"}) {
    // The centre holds a label; just left of it is the button's own colour.
    const auto rect = engine_.Find(button)->GetComponent<RectTransform>()->ScreenRect();
    const uint8_t* face = image.At(int(rect->min.x + 8), image.height - 1 - int(rect->Center().y));
    EXPECT_GT(Distance(face, panelEdge), 60) << button;
  }
  EXPECT_GT(Distance(CentreOf(image, "btNew"), CentreOf(image, "btLoad")), 60);

  // Out of the UI: the top left corner shows sky, the bottom ground.
  EXPECT_GT(Distance(image.At(10, 10), image.At(10, 710)), 30);

  const char* out = std::getenv("HH_SCREENSHOT_OUT");
  if (out) WritePng(out, image);
}

TEST_F(OffscreenRender, PressedButtonLooksDarker) {
  engine_.Frame(kFrame);
  const auto rect = engine_.Find("btNew")->GetComponent<RectTransform>()->ScreenRect();
  const Vec2 probe{rect->min.x + 8, rect->Center().y};
  const Bitmap before = CaptureFrame(engine_, kFrame);
  engine_.System<EventSystem>().PointerDown(1, probe);
  const Bitmap pressed = CaptureFrame(engine_, kFrame);
  const int row = before.height - 1 - int(probe.y);
  const uint8_t* a = before.At(int(probe.x), row);
  const uint8_t* b = pressed.At(int(probe.x), row);
  EXPECT_LT(b[0] + b[1] + b[2], a[0] + a[1] + a[2] - 20);
}

}  // namespace
}  // namespace engine
