#include "engine/physics/Collider.h"

#include <typeinfo>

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

// Rigidbody and CharacterController are final: the exact type is enough
// and much cheaper than a cast per component.
Component* Collider::FindUp(const std::type_info& type) const {
  for (const SceneObject* o = &GameObject(); o; o = o->Parent())
    for (const auto& c : o->Components()) {
      const Component& component = *c;  // typeid of a reference, not of a call's result
      if (typeid(component) == type) return c.get();
    }
  return nullptr;
}

Rigidbody* Collider::AttachedRigidbody() const {
  return static_cast<Rigidbody*>(FindUp(typeid(Rigidbody)));
}

CharacterController* Collider::OwningController() const {
  return static_cast<CharacterController*>(FindUp(typeid(CharacterController)));
}

}  // namespace engine
