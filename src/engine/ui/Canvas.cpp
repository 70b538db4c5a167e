#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/EventSystem.h"

namespace engine {

HH_REGISTER_COMPONENT(Canvas) {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor() const {
  const Vec2 screen = GetEngine().System<EventSystem>().ScreenSize();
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
  return {{0, 0}, GetEngine().System<EventSystem>().ScreenSize() / scale};
}

}  // namespace engine
