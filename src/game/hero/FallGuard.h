#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hammerhold {

// On the hero: the walls at the edges of every room keep the hero in, and
// should anything still let the hero drop below the world, this puts the
// hero back where it last stood on the ground.
class FallGuard : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<FallGuard>& t);

  float lowestY = -20;  // below every floor of the world

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Vec3 lastGround_{0, 0, 0};
};

}  // namespace hammerhold
