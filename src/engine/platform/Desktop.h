#pragma once
#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"

namespace engine {

class Engine;

// Plugs the desktop backends into an engine: the window with the GL
// renderer, the event pump (quit, F1 overlay, F11 fullscreen), the
// developer overlay and the sound device. They stay attached for the
// engine's life. Without a sound device the game goes on silently.
void AttachDesktop(Engine& engine, const WindowOptions& options);

// Runs one more frame of realSeconds and returns what the GL renderer drew.
// Throws std::logic_error when no desktop is attached.
Bitmap CaptureFrame(Engine& engine, double realSeconds);

}  // namespace engine
