/*
 * Turns anchors, pivot and offsets into rectangles by climbing the hierarchy: CanvasRect asks
 * ParentCanvasRect, which asks the nearest laid-out ancestor, until a canvas supplies the root
 * rectangle. Nothing is cached, so each query repeats the climb and sees the current fields.
 * Screen results are canvas units times the canvas scale; the conversions back divide by it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/FieldRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {

// The canvas scale, or nothing when screen positions cannot be derived.
std::optional<float> ScaleOf(const RectTransform& rect) {
  const Canvas* canvas = rect.GetCanvas();
  if (!canvas) return std::nullopt;
  const float scale = canvas->ScaleFactor();
  // The negated comparison refuses NaN as well as zero and negatives; callers divide by this
  // value.
  if (!(scale > 0) || !std::isfinite(scale)) return std::nullopt;
  return scale;
}

}  // namespace

Canvas* RectTransform::GetCanvas() const {
  for (SceneObject* o = &GameObject(); o; o = o->Parent())
    if (auto* canvas = o->GetComponent<Canvas>()) return canvas;
  return nullptr;
}

Rect RectTransform::ParentCanvasRect() const {
  for (SceneObject* o = GameObject().Parent(); o; o = o->Parent()) {
    if (auto* canvas = o->GetComponent<Canvas>()) return canvas->CanvasRect();
    if (auto* rect = o->GetComponent<RectTransform>()) return rect->CanvasRect();
  }
  return {};
}

Rect RectTransform::CanvasRect() const {
  // The canvas's own rectangle is the whole canvas, whatever its fields say.
  if (auto* canvas = GameObject().GetComponent<Canvas>()) return canvas->CanvasRect();
  const Rect parent = ParentCanvasRect();
  // In an 800x600 parent at the origin, with both anchors and the pivot at 0.5, anchoredPosition
  // (10, 0) and sizeDelta (100, 100), both anchor points are (400, 300), the size is 100x100, the
  // pivot lands at (410, 300) and min at (360, 250). Anchors at 0 and 1 with sizeDelta.x -20 give
  // a width of 780.
  const Vec2 anchorLow = parent.min + parent.size * anchorMin;
  const Vec2 anchorHigh = parent.min + parent.size * anchorMax;
  const Vec2 size = anchorHigh - anchorLow + sizeDelta;
  const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  return {pivotAt - size * pivot, size};
}

Rect RectTransform::LocalRect() const {
  const Vec2 size = Size();
  return {-pivot * size, size};
}

std::optional<Rect> RectTransform::ScreenRect() const {
  const auto scale = ScaleOf(*this);
  if (!scale) return std::nullopt;
  const Rect r = CanvasRect();
  return Rect{r.min * *scale, r.size * *scale};
}

std::optional<Vec2> RectTransform::ScreenPosition() const {
  const auto scale = ScaleOf(*this);
  if (!scale) return std::nullopt;
  const Rect r = CanvasRect();
  return (r.min + r.size * pivot) * *scale;
}

void RectTransform::SetScreenPosition(Vec2 screenPoint) {
  const auto now = ScreenPosition();
  const auto scale = ScaleOf(*this);
  if (!now || !scale || !std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return;
  // The pivot follows anchoredPosition one to one whatever the anchors, so adding the difference
  // is enough: at scale 2, a target 30 pixels to the right adds 15 units.
  anchoredPosition += (screenPoint - *now) / *scale;
}

std::optional<Vec2> ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screenPoint) {
  if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return std::nullopt;
  const auto pivotAt = rect.ScreenPosition();
  const auto scale = ScaleOf(rect);
  if (!pivotAt || !scale) return std::nullopt;
  return (screenPoint - *pivotAt) / *scale;
}

}  // namespace engine
