#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A fixed triangle mesh, such as ground or a room's floor. Three indices a
// triangle, into vertices given in the object's local space.
class MeshCollider final : public Collider {
 public:
  static void Describe(TypeBuilder<MeshCollider>& t);
  std::vector<Vec3> vertices;
  std::vector<int> indices;

  // A flat rectangle in the XZ plane, centred on the origin.
  void SetPlane(Vec2 size);
  // The twelve triangles of a box centred on the origin.
  void SetBox(Vec3 size);

  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::EKind::Mesh;
    s.vertices = &vertices;
    s.indices = &indices;
    return s;
  }
};

}  // namespace engine
