#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What a collider asks the world to build, in the collider's own units;
// the world applies the object's scale.
struct ColliderShape {
  enum class EKind { Box, Sphere, Capsule, Mesh };
  EKind kind = EKind::Box;
  Vec3 size{1, 1, 1};  // box: full extents
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: end to end, caps included
  int axis = 1;         // capsule: 0 x, 1 y, 2 z
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* indices = nullptr;
};

}  // namespace engine
