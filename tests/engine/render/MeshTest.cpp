/*
 * Checks each built-in mesh listed at the end against the size expected of it, running one
 * parameterised test per pair of kind and extent. The vertices are folded into a bounding box that
 * gives size and centring, while normals and indices are checked one by one. The name must also
 * lead back to the same kind.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Starts inside out, so the first vertex sets both corners.
struct Bounds {
  Vec3 min{1e9f}, max{-1e9f};
};

class BuiltinMeshes : public ::testing::TestWithParam<std::pair<EMesh, Vec3>> {};

TEST_P(BuiltinMeshes, HaveTheirSizeUnitNormalsAndValidIndices) {
  const auto [kind, extent] = GetParam();
  const MeshData& m = BuiltinMesh(kind);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  Bounds b;
  for (const auto& v : m.vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  for (uint32_t i : m.indices) {
    // An index past the last vertex would read outside the vertex array.
    ASSERT_LT(i, m.vertices.size());
  }
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(b.max[a] - b.min[a], extent[a], 1e-4f) << MeshName(kind) << " axis " << a;
    // Opposite corners cancel when the mesh is centred: a capsule 2 high runs from -1 to 1, which
    // sums to 0.
    EXPECT_NEAR(b.max[a] + b.min[a], 0, 1e-4f) << MeshName(kind) << " is centred";
  }
  // Normals point away from the centre (closed shapes) or along the face.
  for (const auto& v : m.vertices) {
    // A vertex at the centre has no outward direction to compare with, and the flat shapes have no
    // inside.
    if (glm::length(v.position) > 1e-3f && kind != EMesh::Plane && kind != EMesh::Quad) {
      EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << MeshName(kind);
    }
  }
  EXPECT_EQ(ParseMesh(MeshName(kind)), kind);
}

INSTANTIATE_TEST_SUITE_P(All, BuiltinMeshes,
                         ::testing::Values(std::pair{EMesh::Box, Vec3(1, 1, 1)}, std::pair{EMesh::Sphere, Vec3(1, 1, 1)},
                                           std::pair{EMesh::Capsule, Vec3(1, 2, 1)},
                                           std::pair{EMesh::Cylinder, Vec3(1, 2, 1)},
                                           std::pair{EMesh::Plane, Vec3(10, 0, 10)},
                                           std::pair{EMesh::Quad, Vec3(1, 1, 0)},
                                           std::pair{EMesh::Cone, Vec3(1, 2, 1)}));

TEST(MeshNames, UnknownNameHasNoMesh) { EXPECT_FALSE(ParseMesh("Box").has_value()); }

}  // namespace
}  // namespace engine
