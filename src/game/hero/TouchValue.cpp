/*
 * Converts a screen point to a rectangle's local space, limits it there and scales it to hero
 * input.
 */
#include "game/hero/TouchValue.h"

#include "engine/ui/RectTransform.h"

namespace hammerhold {
namespace {

float ClampToHalf(float v, float size) {
  const float half = size * 0.5f;
  if (v > 0 && v > half) return half;
  if (v <= 0 && v < -half) return -half;
  return v;
}

}  // namespace

std::optional<TouchValue> NormaliseTouch(const engine::RectTransform& rect, engine::Vec2 screenPoint) {
  const std::optional<engine::Vec2> local = engine::ScreenPointToLocalPoint(rect, screenPoint);
  if (!local) return std::nullopt;
  const engine::Vec2 size = rect.Size();
  const engine::Vec2 clamped(ClampToHalf(local->x, size.x), ClampToHalf(local->y, size.y));
  // Clamping first is what bounds the value: at width 200, x = -150 becomes -100 and gives -0.25,
  // while x = 40 gives 0.1.
  return TouchValue{clamped, engine::Vec2(clamped.x / size.x * 0.5f, clamped.y / size.y * 0.5f)};
}

}  // namespace hammerhold
