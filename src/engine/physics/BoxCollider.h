#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  static void Describe(TypeBuilder<BoxCollider>& t);
  Vec3 size{1, 1, 1};  // full extents along the object's axes

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::EKind::Box;
    s.size = size;
    return s;
  }
};

}  // namespace engine
