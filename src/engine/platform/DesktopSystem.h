#pragma once
#include <SDL2/SDL.h>

#include <chrono>
#include <utility>
#include <memory>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/platform/DevOverlay.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"

namespace engine {

// Pumps SDL's events into engine input at the start of a frame, before
// input is delivered; times the fixed steps for the overlay; and presents the
// frame after the renderer has drawn it (with the overlay on top).
class DesktopSystem final : public EngineSystem {
 public:
  explicit DesktopSystem(std::shared_ptr<Window> window);
  ~DesktopSystem() override { input_.CloseGamepads(); }

  SystemSlots Slots() const override { return slots::kPlatform; }
  void ProcessInput(Engine& engine) override;
  void FixedStep(Engine& engine, float dt) override;
  void Render(Engine& engine) override;

  Window& GetWindow() { return *window_; }
  DevOverlay& Overlay() { return overlay_; }
  // The next frame is read back before it is presented, as it will be seen
  // (with the overlay when it is shown).
  void CaptureNextFrame() { capture_ = true; }
  std::optional<Bitmap> TakeCapture() { return std::exchange(captured_, std::nullopt); }

 private:
  void Handle(Engine& engine, const SDL_Event& event);

  std::shared_ptr<Window> window_;
  DevOverlay overlay_;
  SdlInput input_;
  bool capture_ = false;
  std::optional<Bitmap> captured_;
  std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point stepFrom_;
};

}  // namespace engine
