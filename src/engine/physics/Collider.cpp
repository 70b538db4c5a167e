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

// Asked of every collider every physics step, so the answer is kept until a
// parent or a component is added anywhere (components go only with their
// object, and children with it). Rigidbody and CharacterController are
// final: the exact type is enough and much cheaper than a cast per component.
Component* Collider::FindUp(UpwardSearch& cache, const std::type_info& type) const {
  if (cache.hierarchyEpoch == SceneObject::HierarchyEpoch() && cache.componentEpoch == SceneObject::ComponentEpoch())
    return cache.found;
  cache.found = nullptr;
  for (const SceneObject* o = &GameObject(); o && !cache.found; o = o->Parent())
    for (const auto& c : o->Components())
      if (typeid(*c) == type) {
        cache.found = c.get();
        break;
      }
  cache.hierarchyEpoch = SceneObject::HierarchyEpoch();
  cache.componentEpoch = SceneObject::ComponentEpoch();
  return cache.found;
}

Rigidbody* Collider::AttachedRigidbody() const {
  return static_cast<Rigidbody*>(FindUp(rigidbody_, typeid(Rigidbody)));
}

CharacterController* Collider::OwningController() const {
  return static_cast<CharacterController*>(FindUp(controller_, typeid(CharacterController)));
}

}  // namespace engine
