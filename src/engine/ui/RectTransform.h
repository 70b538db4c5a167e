#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// The rectangle of a UI element, laid out inside its parent's rectangle (the
// nearest ancestor with a RectTransform, or the whole canvas).
//
// Coordinates: y up everywhere. Screen positions are pixels from the
// bottom-left corner of the window; canvas and local positions are canvas
// units (see Canvas). The layout does not use the object's Transform.
//
// anchorMin/anchorMax are fractions of the parent's rectangle; the element's
// size is the anchors' span plus sizeDelta; its pivot (a fraction of its own
// size) sits at anchoredPosition from the point between the anchors that the
// pivot picks.
class RectTransform : public Component {
 public:
  static void Describe(TypeBuilder<RectTransform>& t);
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The canvas this element lies on, or null when no ancestor has one.
  Canvas* GetCanvas() const;
  // In canvas units from the canvas's bottom-left corner. Without a canvas
  // the parent chain ends in an empty rectangle at the origin.
  Rect CanvasRect() const;
  // Relative to the pivot, in canvas units: min is -pivot * size.
  Rect LocalRect() const;
  Vec2 Size() const { return CanvasRect().size; }
  // In screen pixels; nothing without a canvas or while the screen has no size.
  std::optional<Rect> ScreenRect() const;

  // The pivot's screen position; setting it moves anchoredPosition (and does
  // nothing where ScreenRect has no answer).
  std::optional<Vec2> ScreenPosition() const;
  void SetScreenPosition(Vec2 screenPoint);

 private:
  Rect ParentCanvasRect() const;
};

// The screen point in the rectangle's local space (canvas units relative to
// its pivot, y up). Points outside the rectangle convert too; nothing when
// the rectangle is on no canvas, the screen has no size or the point is not
// finite.
std::optional<Vec2> ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screenPoint);

}  // namespace engine
