// The developer overlay drawn offscreen: F1 pushed through SDL's event queue
// shows it over the scene and F1 again takes it away.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/DesktopSystem.h"
#include "engine/render/Bitmap.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

WindowOptions Offscreen() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions window;
  window.hidden = true;
  window.vsync = false;
  window.sound = false;
  return window;
}

void PressF1() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_F1;
    e.key.keysym.scancode = SDL_SCANCODE_F1;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
}

// Pixels whose colour moved by more than a little, inside and outside a box.
std::pair<int, int> Changed(const Bitmap& a, const Bitmap& b, int x0, int y0, int x1, int y1) {
  int inside = 0, outside = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t *p = a.At(x, y), *q = b.At(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 24) continue;
      (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside)++;
    }
  return {inside, outside};
}

TEST(DevOverlay, F1ShowsItOverTheSceneAndHidesItAgain) {
  Engine e;
  e.Adopt(SceneLoader::LoadFile(std::filesystem::path(HH_TEST_DIR) / "engine/platform/menu_scene.json"));
  AttachDesktop(e, Offscreen());
  e.Frame(kFrame);
  const Bitmap scene = CaptureFrame(e, kFrame);

  PressF1();
  for (int i = 0; i < 3; ++i) e.Frame(kFrame);  // Dear ImGui lays a new window out over a frame or two
  ASSERT_TRUE(e.FindSystem<DesktopSystem>()->Overlay().Visible());
  const Bitmap shown = CaptureFrame(e, kFrame);
  if (const char* out = std::getenv("HH_OVERLAY_OUT")) WritePng(out, shown);
  // Its window opens at (60, 60), 420 by 600 pixels, with the scene's
  // hierarchy and the frame times on it.
  const auto [inside, outside] = Changed(scene, shown, 60, 60, 480, 660);
  EXPECT_GT(inside, 420 * 600 / 2);
  EXPECT_EQ(outside, 0);

  PressF1();
  e.Frame(kFrame);
  EXPECT_FALSE(e.FindSystem<DesktopSystem>()->Overlay().Visible());
  const auto [after, elsewhere] = Changed(scene, CaptureFrame(e, kFrame), 0, 0, 0, 0);
  EXPECT_EQ(after + elsewhere, 0);
}

class SlowStep final : public Component {
 public:
  void FixedUpdate() override { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};

TEST(DevOverlay, PhysicsStepTimeTakesInEveryFixedUpdate) {
  Engine e;
  AttachDesktop(e, Offscreen());
  e.CreateObject("slow").AddComponent<SlowStep>();
  for (int i = 0; i < 5; ++i) e.Frame(kFrame);
  // A sleep lasts at least as long as asked; 3 ms a step, whatever the machine.
  EXPECT_GE(e.FindSystem<DesktopSystem>()->Overlay().PhysicsStepMs(), 3.0);
}

}  // namespace
}  // namespace engine
