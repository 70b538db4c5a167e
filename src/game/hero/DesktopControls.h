#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace hammerhold {

class CanvasUI;

// Keyboard and gamepad for the desktop: they set the hero's requests through
// the same Move and Rotate the touch areas use and press the same bow and
// sword buttons, at the touch controls' full input of 0.25. WASD or the
// arrows walk, Q and E turn, Space swings, F shoots; a gamepad's left stick
// walks, right stick turns, A swings, X shoots.
class DesktopControls : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DesktopControls>& t);
  engine::Ref<CanvasUI> canvasUI;

  void Update() override;

 private:
  // Whether these controls are the ones holding the hero's walk or turn, so
  // that letting go clears only what they set and leaves a finger's input be.
  bool walking_ = false;
  bool turning_ = false;
};

}  // namespace hammerhold
