#pragma once
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

// Phase 5: gathers what the active cameras see and the UI into a frame and
// hands it to the attached renderer. Without a renderer it does nothing.
// The renderer's size is the screen the UI lays out on.
class RenderSystem final : public EngineSystem {
 public:
  SystemSlots Slots() const override { return slots::kRender; }
  void Render(Engine& engine) override;

  void SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
  Renderer* GetRenderer() const { return renderer_.get(); }
  TextureLibrary& Textures() { return textures_; }
  // While off, frames are not drawn at all: a long run that wants only a
  // few pictures (the demo's) pays for those alone.
  void SetDrawing(bool on) { drawing_ = on; }
  const RenderFrame& LastFrame() const { return frame_; }

  // Fills frame for a target of the given size; the bench drives it directly.
  void Prepare(Engine& engine, int width, int height);

 private:
  std::unique_ptr<Renderer> renderer_;
  TextureLibrary textures_;
  FontAtlas atlas_;
  RenderFrame frame_;
  bool drawing_ = true;
};

}  // namespace engine
