#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class CharacterController;
class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

// Base of every shape in the physics world. A collider follows its object's
// world transform each physics step and is part of the world only while its
// object is active and it is enabled. A trigger collider blocks nothing and
// reports overlaps instead (see PhysicsWorld).
class Collider : public Component {
  // First, so that what a physics step reads of a collider (center,
  // isTrigger and the shape's own fields) lies together.
  PhysicsWorld* world_ = nullptr;
  PhysicsBody* body_ = nullptr;

 public:
  ~Collider() override;

  Vec3 center{0, 0, 0};  // offset from the object's origin, in its local space
  bool isTrigger = false;

  void Start() override;
  void OnDestroy() override;

  virtual ColliderShape Shape() const = 0;
  // The rigid body this collider moves with: on its object or the nearest parent.
  Rigidbody* AttachedRigidbody() const;
  // The character controller whose hierarchy this collider is in: on its
  // object or the nearest parent that has one.
  CharacterController* OwningController() const;

 private:
  friend class PhysicsWorld;
  struct Family {
    Rigidbody* rigidbody;
    CharacterController* controller;
  };
  // Both answers above in one walk up the parents. Not kept here: the world
  // keeps them with its body while the family stands, and what a collider
  // does not hold keeps its hot fields in fewer cache lines.
  Family FindFamily() const;
};

}  // namespace engine
