#pragma once
#include "engine/core/Engine.h"
#include "game/controller/CanvasUI.h"

namespace hammerhold {

// A controller for its registry alone: no scene around it to start with, so
// its start-up is kept from running.
inline CanvasUI& BareController(engine::Engine& engine) {
  CanvasUI& canvas = engine.CreateObject("Canvas").AddComponent<CanvasUI>();
  canvas.SetEnabled(false);
  return canvas;
}

}  // namespace hammerhold
