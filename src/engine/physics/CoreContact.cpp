#include "engine/physics/CoreContact.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Float rounding in either distance, ours or Bullet's, stays far below this.
constexpr float kSlack = 1e-3f;

float OutsideSq(const Vec3& p, const Vec3& half) {
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float out = std::max(std::fabs(p[i]) - half[i], 0.0f);
    sum += out * out;
  }
  return sum;
}

}  // namespace

// The squared distance to the box along the segment is a convex quadratic
// between the points where the segment crosses a face's plane: its least
// value is found piece by piece.
float CoreDistance(const CoreBox& box, const CoreSegment& segment) {
  const Vec3 lowWorld = segment.centre - Vec3(0, segment.halfHeight, 0) - box.centre;
  Vec3 a, d;
  for (int i = 0; i < 3; ++i) {
    a[i] = glm::dot(box.axes[i], lowWorld);
    d[i] = box.axes[i].y * (2 * segment.halfHeight);
  }
  float cuts[8] = {0};
  int n = 1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const float plane : {-box.half[i], box.half[i]}) {
      const float t = (plane - a[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      int at = n++;
      for (; cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];  // in order; 0 comes first
      cuts[at] = t;
    }
  }
  cuts[n++] = 1;
  float best = std::numeric_limits<float>::infinity();
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = cuts[k], t1 = cuts[k + 1];
    const float mid = 0.5f * (t0 + t1);
    // On this piece each axis is inside its slab or beyond one face throughout.
    float quad = 0, lin = 0;
    for (int i = 0; i < 3; ++i) {
      const float v = a[i] + mid * d[i];
      if (std::fabs(v) <= box.half[i]) continue;
      const float offset = a[i] - (v > 0 ? box.half[i] : -box.half[i]);
      quad += d[i] * d[i];
      lin += d[i] * offset;
    }
    const float t = quad > 0 ? std::clamp(-lin / quad, t0, t1) : t0;
    best = std::min(best, OutsideSq(a + d * t, box.half));
  }
  return std::sqrt(best);
}

EContact ClassifyContact(const CoreBox& box, const CoreSegment& segment, float threshold) {
  const float margins = box.margin + segment.radius;
  const float distance = CoreDistance(box, segment);
  if (distance < margins + threshold - kSlack) return EContact::Touching;
  if (distance > 2 * margins + threshold + kSlack) return EContact::Apart;
  return EContact::Unsure;
}

}  // namespace engine
