#pragma once
// Seen only by the physics module's sources.
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

// The Bullet shapes of boxes, spheres and capsules, one for each kind,
// scaled size and axis: a room's units are a few kinds of a few sizes, so
// their bodies share a handful, built once. Bullet reads a shape only, so
// bodies may share one. Shapes no body uses are kept, a few at most, for the
// next units of those sizes.
class SharedShapes {
 public:
  struct Shape {
    std::unique_ptr<btConvexInternalShape> bullet;
    // Of a box or capsule, as the body keeps them (see PhysicsBody).
    Vec3 halfExtents{0, 0, 0}, core{0, 0, 0};
    float margin = 0;
    size_t users = 0;
    // Bullet's contact threshold for it with that factor, worked out once.
    float ContactThreshold(float factor) {
      // Bit for bit (memcmp: the web build's libc++ lacks std::bit_cast).
      if (!known || std::memcmp(&factor, &thresholdFactor, sizeof factor) != 0) {
        threshold = bullet->getContactBreakingThreshold(factor);
        thresholdFactor = factor;
        known = true;
      }
      return threshold;
    }
    float thresholdFactor = 0, threshold = 0;
    bool known = false;
  };

  SharedShapes() = default;
  SharedShapes(const SharedShapes&) = delete;
  SharedShapes& operator=(const SharedShapes&) = delete;

  // One more user of the shape of that kind (not a mesh), size (already
  // scaled, as the body keeps it) and axis (0 to 2).
  Shape& Take(ColliderShape::EKind kind, const Vec3& dims, int axis);
  // One user less of a shape Take gave.
  void Give(btCollisionShape& shape);

 private:
  // The exact bits: a shape of -0 is not taken for one of 0.
  struct Key {
    uint32_t bits[5];
    bool operator==(const Key& other) const;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };

  std::unordered_map<Key, std::unique_ptr<Shape>, KeyHash> shapes_;
  size_t unused_ = 0;
};

}  // namespace engine
