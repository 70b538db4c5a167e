#pragma once
// Seen only by the physics module's sources and its tests.
#include "engine/core/Math.h"

namespace engine {

// Bullet's contact test between two convex shapes measures the distance
// between their cores (each shape shrunk by its margin) and counts a contact
// while that distance, less both margins, stays under both margins plus the
// contact threshold. Its answer is certain in two bands only: cores within
// both margins plus the threshold always touch, and cores further apart than
// twice both margins plus the threshold never do; in between it depends on
// where its iteration stops, and only Bullet itself can say.
enum class EContact { Touching, Apart, Unsure };

// A turned box's core: its centre, its axes in the world, its half extents
// less the margin.
struct CoreBox {
  Vec3 centre;
  Vec3 axes[3];
  Vec3 half;
  float margin;
};

// An upright capsule's core: the segment between the centres of its caps.
struct CoreSegment {
  Vec3 centre;
  float halfHeight;
  float radius;  // its margin
};

// The distance between the box and the segment, exactly.
float CoreDistance(const CoreBox& box, const CoreSegment& segment);

// `threshold` is the pair's contact threshold.
EContact ClassifyContact(const CoreBox& box, const CoreSegment& segment, float threshold);

}  // namespace engine
