#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;

// Moves its object by its velocity every physics step, and makes the
// colliders of the object and its children a moving side for triggers.
// Rigid bodies carry projectiles: they are not stopped by solid colliders.
class Rigidbody final : public Component {
 public:
  static void Describe(TypeBuilder<Rigidbody>& t);
  ~Rigidbody() override;

  Vec3 velocity{0, 0, 0};  // world units per second
  bool useGravity = true;
  bool isKinematic = false;  // moved only by its transform, never integrated

  void Start() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
