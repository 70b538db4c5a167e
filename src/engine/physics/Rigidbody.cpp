/*
 * Attaches a rigid body to the engine's PhysicsWorld at Start and detaches it in OnDestroy or the
 * destructor, whichever finds world_ set.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("velocity", &Rigidbody::velocity)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic);
}

Rigidbody::~Rigidbody() {
  // world_ is null in a body that was never attached.
  if (world_) world_->Detach(*this);
}

void Rigidbody::Start() { GetEngine().System<PhysicsWorld>().Attach(*this); }

void Rigidbody::OnDestroy() {
  if (world_) world_->Detach(*this);
}

}  // namespace engine
