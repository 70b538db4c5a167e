/*
 * Builds world matrices by walking up the parents: Of multiplies a parent's matrix by the local
 * one, and OfParent answers from the table or recurses through Of and stores the result.
 */
#include "engine/render/WorldMatrices.h"

#include <cstdint>

#include "engine/core/Transform.h"

namespace engine {

Mat4 LocalMatrix(const Transform& t) {
  const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
  const Vec3& s = t.LocalScale();
  return Mat4(Vec4(r[0] * s.x, 0), Vec4(r[1] * s.y, 0), Vec4(r[2] * s.z, 0), Vec4(t.LocalPosition(), 1));
}

void WorldMatrices::Clear() {
  for (Entry& e : entries_) e.transform = nullptr;
}

Mat4 WorldMatrices::Of(const Transform& t) {
  const Transform* parent = t.Parent();
  return parent ? OfParent(*parent) * LocalMatrix(t) : LocalMatrix(t);
}

const Mat4& WorldMatrices::OfParent(const Transform& t) {
  const uint64_t hash = (reinterpret_cast<uintptr_t>(&t) >> 4) * 0x9E3779B97F4A7C15ull;
  // The shift leaves 0 to 255, within kSize; colliding transforms evict each other, which costs
  // only recomputation.
  Entry& e = entries_[hash >> 56];
  if (e.transform != &t) {
    // Made before it is stored: the parent's own entry may share the slot.
    const Mat4 world = Of(t);
    e.transform = &t;
    e.world = world;
  }
  return e.world;
}

}  // namespace engine
