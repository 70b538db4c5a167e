// Registrations of the shape colliders and the mesh helpers.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ColliderFields.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// Registers the fields of the box, sphere, capsule and mesh colliders on top of those
// ColliderFields adds, and fills a mesh collider with a centred plane or box.
void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { ColliderFields(t).Field("size", &BoxCollider::size); }

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) { ColliderFields(t).Field("radius", &SphereCollider::radius); }

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  ColliderFields(t)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  ColliderFields(t).Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}

void MeshCollider::SetPlane(Vec2 size) {
  const float x = size.x / 2, z = size.y / 2;
  vertices = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}};
  // Both triangles wind so that their right-hand normal is +y; size.y runs along z.
  indices = {0, 2, 1, 0, 3, 2};
}

void MeshCollider::SetBox(Vec3 size) {
  const Vec3 h = size / 2.0f;
  vertices.clear();
  // Bits of i choose the signs: corner 5 = 4 + 1 is +x, -y, +z. For positive sizes the index order
  // below gives outward right-hand normals.
  for (int i = 0; i < 8; ++i) vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  // Two triangles for each face, by corner bits (x = 1, y = 2, z = 4).
  indices = {0, 2, 3, 0, 3, 1,  4, 5, 7, 4, 7, 6,  0, 1, 5, 0, 5, 4,
             2, 6, 7, 2, 7, 3,  0, 4, 6, 0, 6, 2,  1, 3, 7, 1, 7, 5};
}

}  // namespace engine
