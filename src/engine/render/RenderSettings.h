#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Ambient light from sky and ground, linear fog and the sun's shadow. A room
// carries its own: of the active ones, the last made counts (a room's comes
// after the scene-wide one); without one the defaults below apply.
class RenderSettings : public Component {
 public:
  static void Describe(TypeBuilder<RenderSettings>& t);
  Color ambientColor{0.55f, 0.58f, 0.65f, 1};   // from the sky, on faces looking up
  Color ambientGround{0.36f, 0.33f, 0.28f, 1};  // from the ground, on faces looking down
  bool fog = false;
  Color fogColor{0.45f, 0.48f, 0.52f, 1};
  float fogStart = 30;
  float fogEnd = 150;
  bool shadows = true;
  static constexpr float kShadowDistance = 45;
  float shadowDistance = kShadowDistance;  // from the camera, how far shadows are drawn
};

}  // namespace engine
