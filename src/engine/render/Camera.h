#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Looks along its object's +Z. Active cameras draw in ascending depth; a
// camera with a sky clears to a vertical gradient, else to clearColor.
class Camera : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& t);
  float depth = 0;
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool sky = true;
  Color clearColor{0.1f, 0.1f, 0.12f, 1};
  Color skyTop{0.18f, 0.22f, 0.3f, 1};
  Color skyHorizon{0.45f, 0.48f, 0.52f, 1};
  // Cameras above depth 0 usually draw over another: they clear depth only.
  bool clearDepthOnly = false;

  // Makes sure the engine keeps track of what the cameras see.
  void Start() override;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
};

}  // namespace engine
