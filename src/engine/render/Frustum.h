#pragma once
#include <array>

#include "engine/core/Math.h"

namespace engine {

// The six planes of a view-projection (perspective or orthographic, clip z
// from -w to w), normals pointing inwards.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  // False only when the sphere lies wholly outside one plane.
  bool Touches(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes_)
      if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
    return true;
  }

 private:
  std::array<Vec4, 6> planes_;
};

}  // namespace engine
