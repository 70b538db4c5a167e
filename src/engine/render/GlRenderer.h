#pragma once
#include "engine/render/Gl.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/GlProgram.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"

namespace engine {

// The forward renderer on OpenGL 3.3 core (or ES 3.0). Needs a current
// context for its whole life; the platform layer owns window and context.
class GlRenderer final : public Renderer {
 public:
  // drawableSize reports the framebuffer size in pixels, as it changes.
  explicit GlRenderer(std::function<std::pair<int, int>()> drawableSize);
  ~GlRenderer() override;

  int Width() const override { return drawableSize_().first; }
  int Height() const override { return drawableSize_().second; }
  void Draw(const RenderFrame& frame, TextureLibrary& textures) override;
  // The frame just drawn, before it is presented.
  Bitmap ReadPixels() const;

 private:
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  struct GpuTexture {
    GLuint id = 0;
    int version = 0;
  };

  GLuint TextureFor(const RenderFrame& frame, int index, TextureLibrary& textures);
  // Points the instance attributes of a mesh's vertex array at a batch.
  void BindBatch(const DrawBatch& batch);
  void DrawShadowMap(const RenderFrame& frame);
  void DrawView(const RenderFrame& frame, const CameraView& view, TextureLibrary& textures);
  void DrawUi(const RenderFrame& frame, TextureLibrary& textures);

  std::function<std::pair<int, int>()> drawableSize_;
  std::unique_ptr<GlProgram> meshProgram_, shadowProgram_, skyProgram_, uiProgram_;
  GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
  int shadowMapSize_ = 0;
  std::array<MeshBuffers, kMeshCount> meshes_{};
  GLuint instanceBuffer_ = 0;
  GLuint emptyVao_ = 0;
  GLuint uiVao_ = 0, uiBuffer_ = 0;
  GLuint white_ = 0;
  std::map<std::string, GpuTexture> textures_;
};

}  // namespace engine
