#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace hammerhold {

class CanvasUI;

// The way to the battlefield: the hero walking in is asked whether to go
// there, every time, whether or not the war has begun.
class Gate : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Gate>& t);

  engine::Ref<CanvasUI> canvasUI;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace hammerhold
