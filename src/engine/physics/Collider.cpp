#include "engine/physics/Collider.h"

#include <typeinfo>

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

// Asked of every collider every physics step, so the answer is kept until a
// parent or a component is added anywhere (components go only with their
// object, and children with it). Rigidbody is final: its exact type is
// enough and much cheaper than a cast per component.
Rigidbody* Collider::AttachedRigidbody() const {
  if (rigidbodyHierarchyEpoch_ == SceneObject::HierarchyEpoch() &&
      rigidbodyComponentEpoch_ == SceneObject::ComponentEpoch())
    return rigidbody_;
  rigidbody_ = nullptr;
  for (const SceneObject* o = &GameObject(); o && !rigidbody_; o = o->Parent())
    for (const auto& c : o->Components())
      if (typeid(*c) == typeid(Rigidbody)) {
        rigidbody_ = static_cast<Rigidbody*>(c.get());
        break;
      }
  rigidbodyHierarchyEpoch_ = SceneObject::HierarchyEpoch();
  rigidbodyComponentEpoch_ = SceneObject::ComponentEpoch();
  return rigidbody_;
}

}  // namespace engine
