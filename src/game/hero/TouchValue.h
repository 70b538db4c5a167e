#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace hammerhold {

// A touch on one of the control rectangles: the local point clamped per axis
// to the rectangle (its origin is the pivot), and that point as the value the
// hero takes, x / width * 0.5 and y / height * 0.5, so at most 0.25 a side.
struct TouchValue {
  engine::Vec2 clamped;
  engine::Vec2 value;
};

// Nothing when the screen point does not convert; the event is then ignored.
std::optional<TouchValue> NormaliseTouch(const engine::RectTransform& rect, engine::Vec2 screenPoint);

}  // namespace hammerhold
