#include "engine/platform/Desktop.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/platform/DesktopSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void AttachDesktop(Engine& engine, const WindowOptions& options) {
  auto window = std::make_shared<Window>(options);
  // The renderer keeps the window, and with it the GL context, alive for as
  // long as it has GL objects to delete.
  engine.System<RenderSystem>().SetRenderer(std::make_unique<GlRenderer>([window] { return window->DrawableSize(); }));
  engine.AddSystem(std::make_unique<DesktopSystem>(window));
}

Bitmap CaptureFrame(Engine& engine, double realSeconds) {
  auto* desktop = engine.FindSystem<DesktopSystem>();
  if (!desktop) throw std::logic_error("CaptureFrame: no desktop is attached");
  desktop->CaptureNextFrame();
  engine.Frame(realSeconds);
  auto image = desktop->TakeCapture();
  if (!image) throw std::logic_error("CaptureFrame: no GL renderer drew the frame");
  return std::move(*image);
}

}  // namespace engine
