#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("sortingOrder", &Canvas::sortingOrder);
}

namespace {

// Looked up, not made: making a system here could happen while the engine
// walks its systems.
Vec2 ScreenSizeOf(const Engine& engine) {
  const auto* events = engine.FindSystem<EventSystem>();
  return events ? events->ScreenSize() : EventSystem::kDefaultScreenSize;
}

}  // namespace

float Canvas::ScaleFactor() const {
  const Vec2 screen = ScreenSizeOf(GetEngine());
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 0;
  // Interpolating the logarithms keeps a wide and a tall screen of the same
  // area at the same scale.
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = Clamp01(matchWidthOrHeight);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::CanvasRect() const {
  const float scale = ScaleFactor();
  if (scale <= 0) return {};
  return {{0, 0}, ScreenSizeOf(GetEngine()) / scale};
}

}  // namespace engine
