#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
}

namespace hammerhold {

// Drifting clouds: the texture offset of the object's renderer follows the
// game time, so it stands still in a pause and never drifts off by summing.
class ScrollUV_Clouds : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ScrollUV_Clouds>& t);
  float horizontalScrollSpeed = 0.25f;  // uv per second
  float verticalScrollSpeed = 0.25f;
  engine::Ref<engine::MeshRenderer> _myRenderer;
  bool scroll = true;

  void Start() override;
  void FixedUpdate() override;
  // Switches scrolling on or off; offered to scene events.
  void DoActivateTrigger() { scroll = !scroll; }
};

}  // namespace hammerhold
