#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  static void Describe(TypeBuilder<CapsuleCollider>& t);
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis of the capsule: 0 x, 1 y, 2 z

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::EKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = direction;
    return s;
  }
};

}  // namespace engine
