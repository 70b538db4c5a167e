#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  // A collider destroyed before its Start or outside a frame never got
  // OnDestroy; the world must still forget it.
  if (world_) world_->Detach(*this);
}

void Collider::Start() { GetEngine().System<PhysicsWorld>().Attach(*this); }

void Collider::OnDestroy() {
  if (world_) world_->Detach(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  for (const SceneObject* o = &GameObject(); o; o = o->Parent())
    if (auto* body = o->GetComponent<Rigidbody>()) return body;
  return nullptr;
}

}  // namespace engine
