#pragma once
#include <vector>

#include "engine/core/Sight.h"
#include "engine/render/Frustum.h"

namespace engine {

// The views of the active cameras, taken at the start of each frame (before
// the clocks move on) from where the cameras stood when the last frame was
// drawn. Without an active camera everything counts as seen.
class CameraSight final : public Sight {
 public:
  SystemSlots Slots() const override { return slots::kSight; }
  void ProcessInput(Engine& engine) override;
  bool Sees(const Vec3& centre, float radius) const override;

 private:
  std::vector<Frustum> views_;
};

}  // namespace engine
