#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A directional light: it shines along its object's +Z. The first active
// one is the sun and casts the shadow; every further active one (the
// lightning) adds its light everywhere, shadowed parts too, for as long as
// it is on, so switching its object on and off, or changing its intensity,
// makes a flash.
class Light : public Component {
 public:
  static void Describe(TypeBuilder<Light>& t);
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
};

}  // namespace engine
