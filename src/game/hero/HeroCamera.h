#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hammerhold {

// On each of the hero's cameras: keeps the hero in view near walls. Every
// frame the camera goes back to its place behind the hero, unless a wall or
// the ground stands between the hero's head and that place; then it stops in
// front of what would hide the hero, instead of entering it.
class HeroCamera : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<HeroCamera>& t);

  float pivotHeight = 1.6f;  // where the camera looks from, above the hero's feet
  float radius = 0.35f;      // the room the lens needs in front of a wall

  void Start() override;
  void Update() override;

 private:
  engine::Vec3 rest_{0, 0, 0};  // the camera's own place, in the hero's frame
};

}  // namespace hammerhold
