#include "engine/render/RenderSystem.h"

namespace engine {

void RenderSystem::Prepare(Engine& engine, int width, int height) {
  frame_.Clear();
  frame_.width = width;
  frame_.height = height;
  BuildScene(engine, frame_);
}

void RenderSystem::Render(Engine& engine) {
  if (!renderer_) return;
  Prepare(engine, renderer_->Width(), renderer_->Height());
  renderer_->Draw(frame_, textures_);
}

}  // namespace engine
