#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The directional light: it shines along its object's +Z. The first active
// one lights the scene; switching objects on and off makes a flash.
class Light : public Component {
 public:
  static void Describe(TypeBuilder<Light>& t);
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
};

}  // namespace engine
