#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
}

namespace hammerhold {

class CanvasUI;

// The stick that turns the hero: its knob follows the finger within the
// stick's rectangle, and the hero turns by the knob's sideways offset.
class JosytickUI : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
 public:
  static void Describe(engine::TypeBuilder<JosytickUI>& t);
  engine::Ref<engine::Image> imgMove;  // the knob, a child anchored at the stick's centre
  engine::Vec3 v3imgMovePosition{0, 0, 0};  // the knob's rest position on screen
  engine::Ref<CanvasUI> canvasUI;

  void Start() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
};

}  // namespace hammerhold
