#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// The root of a screen-space UI. Its rectangles are laid out in canvas units:
// the reference resolution scaled to the screen, matching width and height
// by `matchWidthOrHeight` (0 width, 1 height, 0.5 both in equal measure).
// The canvas covers the whole screen; canvases draw in ascending
// `sortingOrder`, later ones on top, and the topmost takes pointer hits first.
class Canvas : public Component {
 public:
  static void Describe(TypeBuilder<Canvas>& t);
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Screen pixels per canvas unit; 0 when the screen or reference has no size.
  float ScaleFactor() const;
  // The canvas in its own units, from (0, 0).
  Rect CanvasRect() const;
};

}  // namespace engine
