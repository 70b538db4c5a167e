#include "engine/physics/CharacterController.h"

#include "engine/core/Engine.h"
#include "engine/physics/ColliderFields.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The capsule is always solid, so isTrigger is not an editor field here.
void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
  t.Field("center", &Collider::center)
      .Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("skinWidth", &CharacterController::skinWidth)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("slopeLimit", &CharacterController::slopeLimit);
}

ECollisionFlags CharacterController::Move(Vec3 motion) {
  return GetEngine().System<PhysicsWorld>().MoveController(*this, motion);
}

}  // namespace engine
