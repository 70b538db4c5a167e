#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

// Base of every shape in the physics world. A collider follows its object's
// world transform each physics step and is part of the world only while its
// object is active and it is enabled. A trigger collider blocks nothing and
// reports overlaps instead (see PhysicsWorld).
class Collider : public Component {
 public:
  ~Collider() override;

  Vec3 center{0, 0, 0};  // offset from the object's origin, in its local space
  bool isTrigger = false;

  void Start() override;
  void OnDestroy() override;

  virtual ColliderShape Shape() const = 0;
  // The rigid body this collider moves with: on its object or the nearest parent.
  Rigidbody* AttachedRigidbody() const;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;
  // The last answer of AttachedRigidbody and the epochs it was found in.
  mutable Rigidbody* rigidbody_ = nullptr;
  mutable uint64_t rigidbodyHierarchyEpoch_ = 0;
  mutable uint64_t rigidbodyComponentEpoch_ = 0;
};

}  // namespace engine
