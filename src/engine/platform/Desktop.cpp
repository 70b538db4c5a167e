/*
 * Connects a window, GL renderer, event system and optional sound to an engine, and captures
 * single frames through the attached DesktopSystem. The window is shared by the renderer's size
 * callback and the DesktopSystem, so it outlives whichever goes first.
 */
#include "engine/platform/Desktop.h"

#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopSystem.h"
#include "engine/platform/SdlAudio.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void AttachDesktop(Engine& engine, const WindowOptions& options) {
  auto window = std::make_shared<Window>(options);
  // The renderer keeps the window, and with it the GL context, alive for as
  // long as it has GL objects to delete.
  engine.System<RenderSystem>().SetRenderer(std::make_unique<GlRenderer>([window] { return window->DrawableSize(); }));
  engine.AddSystem(std::make_unique<DesktopSystem>(window));
  if (!options.sound) return;
  try {
    // A runtime_error from opening the device leaves the engine's mixer as it was.
    engine.System<AudioSystem>().SetMixer(std::make_unique<SdlAudio>());
  } catch (const std::runtime_error& e) {
    Log::Warning(std::string(e.what()) + "; playing without sound");
  }
}

Bitmap CaptureFrame(Engine& engine, double realSeconds) {
  auto* desktop = engine.FindSystem<DesktopSystem>();
  if (!desktop) throw std::logic_error("CaptureFrame: no desktop is attached");
  // The request must precede Frame, because DesktopSystem::Render reads the pixels during that
  // frame and the result is collected afterwards.
  desktop->CaptureNextFrame();
  engine.Frame(realSeconds);
  auto image = desktop->TakeCapture();
  if (!image) throw std::logic_error("CaptureFrame: no GL renderer drew the frame");
  return std::move(*image);
}

}  // namespace engine
