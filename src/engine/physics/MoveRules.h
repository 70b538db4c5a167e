#pragma once
// What the general and the flat-ground moves of a controller share, so that
// both answer alike. Seen only by the physics module's sources.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsBody.h"

namespace engine::moverules {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;

inline float Skin(const CharacterController& cc) { return std::max(cc.skinWidth, 1e-3f); }

// The cosine of the steepest walkable slope, kept with the body while the limit stands.
inline float CosSlopeLimit(PhysicsBody& body, const CharacterController& cc) {
  if (!(cc.slopeLimit == body.slopeLimitSeen)) {
    body.slopeLimitSeen = cc.slopeLimit;
    body.cosSlopeLimit = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
  }
  return body.cosSlopeLimit;
}

inline Vec3 ProjectOut(const Vec3& v, const Vec3& n) {
  const float d = glm::dot(v, n);
  return d < 0 ? v - n * d : v;
}

// How far short of a hit a slide stops, so that the gap along the normal,
// not along the motion, is the skin.
inline float BackOff(float skin, const Vec3& dir, const Vec3& normal) {
  return skin / std::max(-glm::dot(dir, normal), 0.1f);
}

// Another upright capsule whose straight part overlaps ours (centre y,
// half the straight part) in height now and would still after a lift of
// stepOffset: lifted, the sides meet the same, so a step cannot help.
inline bool SideOnCharacter(float y, float halfCylinder, float stepOffset, const PhysicsBody& other) {
  if (!other.isController) return false;
  const float oy = other.at.y;
  const float half = other.dims.y * 0.5f - other.dims.x;
  return oy - half <= y + halfCylinder && oy + half >= y + stepOffset - halfCylinder;
}

inline bool Overlap(const Vec3& lo, const Vec3& hi, const Vec3& otherLo, const Vec3& otherHi) {
  return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
         hi.z >= otherLo.z;
}

// Another body that could stop `self` within lo..hi: a solid, not a part of
// its own unit. The collider is read last, so only for what is near.
inline bool SolidNear(const PhysicsBody& self, const PhysicsBody& other, const Vec3& lo, const Vec3& hi) {
  return &other != &self && !other.isTrigger && other.owner != self.owner && Overlap(lo, hi, other.lo, other.hi) &&
         ColliderActive(other);
}

// A box lying along the world's axes under the whole capsule of `self` at
// `at`, its top no higher than the capsule's lowest point: a fall straight
// down meets that top first, and exactly.
inline bool FlatTopUnder(const PhysicsBody& self, const PhysicsBody& box, const Vec3& at) {
  if (!box.levelBox) return false;
  const Vec3& half = box.halfExtents;
  const Vec3& centre = box.at;
  const float r = self.dims.x;
  if (std::fabs(at.x - centre.x) + r > half.x || std::fabs(at.z - centre.z) + r > half.z) return false;
  return !((at.y - 0.5f * self.dims.y) - (centre.y + half.y) < 0);
}

}  // namespace engine::moverules
