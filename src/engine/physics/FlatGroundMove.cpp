#include "engine/physics/FlatGroundMove.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MoveRules.h"

namespace engine {
namespace {

using namespace moverules;

struct Circle {
  float x, z, radius;
  const PhysicsBody* body;
};

struct CircleHit {
  float distance;
  Vec3 normal;
  const PhysicsBody* body;
};

// The top of the box `ground` wholly under a capsule of radius r at c, as
// the general move's downward sweep solves it; false if not wholly under.
bool TopUnder(const PhysicsBody& ground, const Vec3& c, float r, float& top) {
  if (!ground.levelBox) return false;
  const Vec3& half = ground.halfExtents;
  const Vec3& centre = ground.at;
  if (std::fabs(c.x - centre.x) + r > half.x || std::fabs(c.z - centre.z) + r > half.z) return false;
  top = centre.y + half.y;
  return true;
}

}  // namespace

std::optional<FlatMove> MoveOnFlatGround(const PlaneGrid& grid, const PhysicsBody& self, const CharacterController& cc,
                                         const Vec3& start, const Vec3& motion, float cosLimit) {
  const PhysicsBody* ground = self.flatGround;
  if (!ground || motion.y != 0 || !std::isfinite(motion.x) || !std::isfinite(motion.z)) return std::nullopt;
  const float r = self.dims.x, halfHeight = 0.5f * self.dims.y, halfCylinder = halfHeight - r;
  const float skin = Skin(cc), stepOffset = std::max(cc.stepOffset, 0.0f);
  // With a limit of 90 degrees a wall is walkable ground; the general rules hold.
  if (cosLimit <= kTiny) return std::nullopt;
  float top = 0;
  if (!TopUnder(*ground, start, r, top)) return std::nullopt;

  // All the slide can strike lies within its length of the start.
  const Vec3 across{motion.x, 0, motion.z};
  const float length = glm::length(across);
  const float reach = length + skin + r;
  const Vec3 lo{start.x - reach, start.y - halfHeight - 2 * skin, start.z - reach};
  const Vec3 hi{start.x + reach, start.y + halfHeight, start.z + reach};
  thread_local std::vector<Circle> circles;
  circles.clear();
  bool clear = true;
  grid.ForEachNear(lo, hi, kGridMovers | kGridSolids, [&](const PhysicsBody& other) {
    if (!clear || &other == ground || !SolidNear(self, other, lo, hi)) return;
    const Vec3& at = other.at;
    if (!other.isController) {
      clear = false;
      return;
    }
    const float otherCylinder = 0.5f * other.dims.y - other.dims.x;
    // Straight parts side by side meet along a level normal; caps would not.
    if (at.y - otherCylinder > start.y + halfCylinder || at.y + otherCylinder < start.y - halfCylinder) {
      clear = false;
      return;
    }
    circles.push_back({at.x, at.z, r + other.dims.x, &other});
  });
  if (!clear) return std::nullopt;

  // Across, as the general slide: the nearest circle met, back off, slide along.
  Vec3 c = start;
  ECollisionFlags flags = ECollisionFlags::None;
  Vec3 remaining = across;
  for (int i = 0; length > kTiny && i < kSlideIterations; ++i) {
    const float len = glm::length(remaining);
    if (len < kTiny) break;
    const Vec3 dir = remaining / len;
    const float sweep = len + skin;
    std::optional<CircleHit> hit;
    for (const Circle& k : circles) {
      const float fx = c.x - k.x, fz = c.z - k.z;
      const float along = fx * dir.x + fz * dir.z;
      const float gap = fx * fx + fz * fz - k.radius * k.radius;
      if (gap < 0) return std::nullopt;  // inside already: the general move decides
      if (along >= 0) continue;          // moving away from it
      const float disc = along * along - gap;
      if (disc < 0) continue;
      const float t = -along - std::sqrt(disc);
      if (t > sweep || (hit && t >= hit->distance)) continue;
      hit = CircleHit{t, Vec3{fx + dir.x * t, 0, fz + dir.z * t} / k.radius, k.body};
    }
    if (!hit) {
      c += remaining;
      break;
    }
    const float advance = std::clamp(hit->distance - BackOff(skin, dir, hit->normal), 0.0f, len);
    c += dir * advance;
    remaining = dir * (len - advance);
    flags |= ECollisionFlags::Sides;
    if (!SideOnCharacter(c.y, halfCylinder, stepOffset, *hit->body)) return std::nullopt;
    remaining = ProjectOut(remaining, hit->normal);
  }

  // Down: the motion has none, so the capsule stays where it is and stands
  // on the top if it is within two skins below.
  if (!TopUnder(*ground, c, r, top)) return std::nullopt;
  const float gap = (c.y - halfHeight) - top;
  if (gap < 0 || gap > 2 * skin) return std::nullopt;
  return FlatMove{c, flags | ECollisionFlags::Below};
}

}  // namespace engine
