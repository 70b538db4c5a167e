#pragma once
#include <cstdint>

#include "engine/render/RenderFrame.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

// What one Draw submitted.
struct RenderStats {
  int drawCalls = 0;
  uint32_t instances = 0;
};

// A backend that draws a RenderFrame: the GL renderer, or the null renderer
// of headless runs and tests.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Size of what is drawn into, in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Draw(const RenderFrame& frame, TextureLibrary& textures) = 0;
  const RenderStats& LastStats() const { return stats_; }

 protected:
  RenderStats stats_;
};

}  // namespace engine
