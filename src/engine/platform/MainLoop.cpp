#include "engine/platform/MainLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#endif

namespace engine {
namespace {

struct Loop {
  std::unique_ptr<Engine> engine;
  RealClock clock;
};

}  // namespace

#ifdef __EMSCRIPTEN__

// Kept until the page closes: the browser calls back for every frame.
std::unique_ptr<Loop> webLoop;

void RunMainLoop(std::unique_ptr<Engine> engine) {
  webLoop = std::make_unique<Loop>(Loop{std::move(engine), {}});
  emscripten_set_main_loop_arg(
      [](void*) {
        if (webLoop->engine->QuitRequested()) {
          emscripten_cancel_main_loop();
          return;
        }
        webLoop->engine->Frame(webLoop->clock.NextFrame());
      },
      nullptr, 0, true);
}

// For the page and its tests: where the centre of the shown UI element NAME is,
// as "x y" in the canvas's CSS pixels (what a touch gives), or "" when hidden.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hh_ui_point(const char* name) {
  static std::string answer;
  answer.clear();
  SceneObject* object = webLoop ? webLoop->engine->Find(name) : nullptr;
  auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
  const auto screen = rect ? rect->ScreenRect() : std::nullopt;
  int width = 0, height = 0;
  double cssWidth = 0, cssHeight = 0;
  if (!screen || emscripten_get_canvas_element_size("#canvas", &width, &height) != EMSCRIPTEN_RESULT_SUCCESS ||
      emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
      width <= 0 || height <= 0)
    return answer.c_str();
  // Screen pixels run up from the bottom; the page's run down from the top.
  const Vec2 centre = screen->Center();
  answer = std::to_string(centre.x * cssWidth / width) + " " + std::to_string((height - centre.y) * cssHeight / height);
  return answer.c_str();
}

// For the page's tests: "x y z fx fz", the world position of the active object
// NAME and its horizontal forward direction, or "" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hh_object_pose(const char* name) {
  static std::string answer;
  answer.clear();
  SceneObject* object = webLoop ? webLoop->engine->Find(name) : nullptr;
  if (!object) return answer.c_str();
  const Vec3 p = object->GetTransform().Position();
  const Vec3 f = object->GetTransform().Forward();
  for (float v : {p.x, p.y, p.z, f.x, f.z}) answer += std::to_string(v) + " ";
  return answer.c_str();
}

#else

void RunMainLoop(std::unique_ptr<Engine> engine) {
  Loop loop{std::move(engine), {}};
  const auto frame = std::chrono::duration<double>(SimulatedClock::kFrameTime);
  while (!loop.engine->QuitRequested()) {
    const auto begin = std::chrono::steady_clock::now();
    loop.engine->Frame(loop.clock.NextFrame());
    std::this_thread::sleep_until(begin + frame);
  }
}

#endif

}  // namespace engine
