// The browser build's overlay: none (Dear ImGui is not built for the web).
#include "engine/platform/DevOverlay.h"

namespace engine {

DevOverlay::~DevOverlay() = default;
void DevOverlay::Toggle() {}
bool DevOverlay::ProcessEvent(const SDL_Event&) { return false; }
void DevOverlay::Draw(Engine&) {}

}  // namespace engine
