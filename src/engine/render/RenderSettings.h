#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Scene-wide ambient light and linear fog; the first active one counts,
// without one the defaults below apply.
class RenderSettings : public Component {
 public:
  static void Describe(TypeBuilder<RenderSettings>& t);
  Color ambientColor{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  Color fogColor{0.45f, 0.48f, 0.52f, 1};
  float fogStart = 30;
  float fogEnd = 150;
};

}  // namespace engine
