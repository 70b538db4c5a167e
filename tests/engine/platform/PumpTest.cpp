// The desktop pumps SDL's queue before the engine delivers input, so a click
// reaches its button in the frame it was pumped, not one frame late.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/platform/Desktop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void PushMouse(Uint32 type, Vec2 windowPoint) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<int>(windowPoint.x);
  e.button.y = static_cast<int>(windowPoint.y);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(Pump, AClickReachesItsButtonInTheFrameItWasPumped) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Engine e;
  auto& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& o = e.CreateObject("Button", &canvas);
  auto& rect = o.AddComponent<RectTransform>();
  rect.sizeDelta = {200, 80};
  int clicks = 0;
  o.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  WindowOptions window;
  window.hidden = true;
  window.vsync = false;
  window.sound = false;
  AttachDesktop(e, window);
  e.Frame(kFrame);

  ASSERT_TRUE(rect.ScreenRect());
  const Vec2 centre = rect.ScreenRect()->Center();
  // SDL counts y down from the top of the window; the offscreen window's
  // units are its pixels.
  const Vec2 sdlPoint{centre.x, window.height - centre.y};
  PushMouse(SDL_MOUSEBUTTONDOWN, sdlPoint);
  PushMouse(SDL_MOUSEBUTTONUP, sdlPoint);
  e.Frame(kFrame);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
