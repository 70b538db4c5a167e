#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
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

// GetComponent asks each registered type once whether it is one, so the
// walk reads no type names.
Rigidbody* Collider::AttachedRigidbody() const {
  for (const SceneObject* o = &GameObject(); o; o = o->Parent())
    if (Rigidbody* rb = o->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

CharacterController* Collider::OwningController() const {
  for (const SceneObject* o = &GameObject(); o; o = o->Parent())
    if (CharacterController* cc = o->GetComponent<CharacterController>()) return cc;
  return nullptr;
}

Collider::Family Collider::FindFamily() const {
  Family f{nullptr, nullptr};
  for (const SceneObject* o = &GameObject(); o && !(f.rigidbody && f.controller); o = o->Parent()) {
    if (!f.rigidbody) f.rigidbody = o->GetComponent<Rigidbody>();
    if (!f.controller) f.controller = o->GetComponent<CharacterController>();
  }
  return f;
}

}  // namespace engine
