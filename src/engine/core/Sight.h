#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace engine {

// What the active cameras can see, as of the start of the frame, for systems
// that may spare work on what nobody looks at. The render module provides
// it once a camera starts; without one, everything counts as seen.
class Sight : public EngineSystem {
 public:
  // Whether any part of the sphere may be in view.
  virtual bool Sees(const Vec3& centre, float radius) const = 0;
};

}  // namespace engine
