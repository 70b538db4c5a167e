/*
 * Rebuilds one reused frame and draws it. The screen size is set before the UI is built, and the
 * font atlas is copied to the texture library only afterwards, because building the UI may add
 * glyphs.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/render/UiFrame.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void RenderSystem::Prepare(Engine& engine, int width, int height) {
  frame_.Clear();
  frame_.width = width;
  frame_.height = height;
  engine.System<EventSystem>().SetScreenSize(Vec2(width, height));
  BuildScene(engine, frame_);
  BuildUi(engine, frame_, atlas_);
  if (atlas_.TakeDirty()) textures_.Set(kFontTexture, atlas_.Pixels());
}

void RenderSystem::Render(Engine& engine) {
  if (!renderer_ || !drawing_) return;
  Prepare(engine, renderer_->Width(), renderer_->Height());
  renderer_->Draw(frame_, textures_);
}

}  // namespace engine
