#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
  const Mat4 t = glm::transpose(m);  // rows of m as columns
  for (int axis = 0; axis < 3; ++axis) {
    planes_[axis * 2] = t[3] + t[axis];
    planes_[axis * 2 + 1] = t[3] - t[axis];
  }
  for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

}  // namespace engine
