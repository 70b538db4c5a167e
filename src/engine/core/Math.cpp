/*
 * Converts between degrees, directions and quaternions on top of glm, and gives defined results
 * for some degenerate inputs.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vec3 EulerAngles(const Quat& q) {
  // Inverse of Euler() for the y-x-z order.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  // With the y-x-z order this element is minus the sine of x. Rounding can push it just past 1,
  // where asin would return NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or 270 degrees, y and z turn about the same line, so z is set to 0 and y
    // takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float r) {
    float deg = glm::degrees(r);
    deg = std::fmod(deg, 360.0f);
    // An angle of -30 comes out as 330.
    return deg < 0 ? deg + 360.0f : deg;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up, const Quat& ifZero) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return ifZero;
  return LookRotationUnit(forward / len, up);
}

Quat LookRotationUnit(const Vec3& f, const Vec3& up) {
  Vec3 r = glm::cross(up, f);
  // The fallback axis is picked by f.x so that it is not nearly parallel to f: for f = (0, 1, 0)
  // it is kRight, which gives r = (0, 0, 1).
  if (glm::length(r) < 1e-6f) {
    // Looking straight along `up`: any right vector will do.
    r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    r = glm::cross(glm::cross(f, r), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

Quat QuatFromStored(float x, float y, float z, float w) {
  Quat q(w, x, y, z);
  const float len = glm::length(q);
  if (len == 0.0f || !std::isfinite(len)) return Identity();
  return q / len;
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace engine
