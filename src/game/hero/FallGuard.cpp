/*
 * Records where the hero was last grounded at each fixed step and moves it back there once it is
 * below lowestY.
 */
#include "game/hero/FallGuard.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"

namespace hammerhold {

void FallGuard::Describe(engine::TypeBuilder<FallGuard>& t) { t.Field("lowestY", &FallGuard::lowestY); }

// Serves as the return point until the first grounded step.
void FallGuard::Start() { lastGround_ = GetTransform().Position(); }

void FallGuard::FixedUpdate() {
  engine::Transform& t = GetTransform();
  if (t.Position().y < lowestY) {
    engine::Log::Warning("the hero fell out of the world and is put back where it last stood");
    t.SetPosition(lastGround_);
    // Leaves before the ground check, so a step that moves the hero records no position.
    return;
  }
  auto* controller = GameObject().GetComponent<engine::CharacterController>();
  if (controller && controller->isGrounded) lastGround_ = t.Position();
}

}  // namespace hammerhold
