#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle, y up: min is the bottom-left corner.
struct Rect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};

  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  // Half-open, so a point on an edge shared by two neighbours hits only one.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
};

}  // namespace engine
