/*
 * A collider whose Shape builds a sphere description from the current radius on every call,
 * leaving scale out.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  static void Describe(TypeBuilder<SphereCollider>& t);
  float radius = 0.5f;

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::EKind::Sphere;
    s.radius = radius;
    return s;
  }
};

}  // namespace engine
