#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace hammerhold {

class CanvasUI;

// The drag area that walks the hero: a touch walks at once, at a speed that
// grows with its distance from the area's origin.
class PlayerMove : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
 public:
  static void Describe(engine::TypeBuilder<PlayerMove>& t);
  engine::Ref<CanvasUI> canvasUI;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void Move(const engine::PointerEventData& eventData);
};

}  // namespace hammerhold
