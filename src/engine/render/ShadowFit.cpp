/*
 * Builds a light view that only rotates, then fits an orthographic box to a sphere around the
 * camera's slice from the near plane to the shadow distance. The sphere keeps the box size
 * independent of the camera's heading, which the texel snapping needs to stay on one grid.
 */
#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 FitShadow(const Mat4& cameraView, const Mat4& cameraProjection, Vec3 lightDirection, float distance,
               float reach, int mapSize) {
  // The view's slice out to `distance`, as world-space corners.
  const Mat4 inverse = glm::inverse(cameraProjection * cameraView);
  const Mat4 invProjection = glm::inverse(cameraProjection);
  auto depthOf = [&](float ndcZ) {
    const Vec4 p = invProjection * Vec4(0, 0, ndcZ, 1);
    return p.z / p.w;
  };
  const float nearZ = depthOf(-1), farZ = depthOf(1);
  // NDC z of the view depth `distance` (perspective: z_ndc = a + b / depth).
  const float a = (farZ + nearZ) / (farZ - nearZ), b = -2 * farZ * nearZ / (farZ - nearZ);
  const float slice = std::min(distance, farZ);
  const float sliceNdc = a + b / slice;
  Vec3 corners[8];
  int n = 0;
  for (float z : {-1.0f, sliceNdc})
    for (float y : {-1.0f, 1.0f})
      for (float x : {-1.0f, 1.0f}) {
        const Vec4 p = inverse * Vec4(x, y, z, 1);
        corners[n++] = Vec3(p) / p.w;
      }
  Vec3 centre(0);
  for (const Vec3& c : corners) centre += c / 8.0f;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius);  // a steady size, whatever the camera turns to

  const Vec3 dir = glm::normalize(lightDirection);
  // A light pointing almost straight up or down is nearly parallel to the Y axis, which would
  // leave lookAt no sideways axis.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lightView = glm::lookAtLH(Vec3(0), dir, up);
  Vec3 c = Vec3(lightView * Vec4(centre, 1));
  const float texel = 2 * radius / float(mapSize);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Only the near side is moved out by reach, towards the light.
  const Mat4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                          c.z - radius - reach, c.z + radius);
  return projection * lightView;
}

}  // namespace engine
