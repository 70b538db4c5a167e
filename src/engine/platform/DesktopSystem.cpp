/*
 * Runs the desktop side of a frame: ProcessInput updates screen sizes and drains SDL's queue,
 * FixedStep times the physics steps, and Render draws the overlay, serves a pending capture and
 * presents. Events pass through the shortcuts first, then the overlay, then game input.
 */
#include "engine/platform/DesktopSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {

DesktopSystem::DesktopSystem(std::shared_ptr<Window> window) : window_(std::move(window)), overlay_(*window_) {}

void DesktopSystem::ProcessInput(Engine& engine) {
  const auto now = std::chrono::steady_clock::now();
  // Measured from one ProcessInput to the next, so it covers the whole frame, including the wait
  // in Present.
  overlay_.RecordFrame(std::chrono::duration<double>(now - lastFrame_).count());
  lastFrame_ = now;
  const auto [ww, wh] = window_->Size();
  const auto [dw, dh] = window_->DrawableSize();
  input_.SetScreen(Vec2(ww, wh), Vec2(dw, dh));
  engine.System<EventSystem>().SetScreenSize(Vec2(dw, dh));
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(engine, event);
  stepFrom_ = std::chrono::steady_clock::now();  // the fixed steps follow at once
}

// Last of the systems in a fixed step, so the time since the previous mark
// is the whole step: every FixedUpdate and the physics world.
void DesktopSystem::FixedStep(Engine&, float) {
  const auto now = std::chrono::steady_clock::now();
  overlay_.RecordPhysicsStep(std::chrono::duration<double>(now - stepFrom_).count());
  // A second step in the same frame is timed from the end of the first.
  stepFrom_ = now;
}

void DesktopSystem::Handle(Engine& engine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      engine.RequestQuit();
      return;
    case SDL_KEYDOWN:
      // A held F1 or F11 acts once; its repeats go on to the overlay and input like other keys.
      if (event.key.repeat) break;
      if (event.key.keysym.sym == SDLK_F1) {
        overlay_.Toggle();
        return;
      }
      if (event.key.keysym.sym == SDLK_F11) {
        window_->ToggleFullscreen();
        return;
      }
      break;
    default:
      break;
  }
  // Events the overlay claims, such as typing in its text fields, never reach the game.
  if (overlay_.ProcessEvent(event)) return;
  input_.Translate(engine, event);
}

void DesktopSystem::Render(Engine& engine) {
  overlay_.Draw(engine);
  if (capture_) {
    // Cleared even when no GL renderer is found, so a request lasts one frame. The read comes
    // before Present, after which the back buffer's contents are undefined.
    capture_ = false;
    if (auto* render = engine.FindSystem<RenderSystem>())
      if (auto* gl = dynamic_cast<GlRenderer*>(render->GetRenderer())) captured_ = gl->ReadPixels();
  }
  window_->Present();
}

}  // namespace engine
