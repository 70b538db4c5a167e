#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Engine;

// Per-instance data, laid out as the shaders read it.
struct InstanceData {
  Mat4 model;
  Vec4 color;
  Vec4 emission;     // rgb; a unused
  Vec4 uvTransform;  // scale xy, offset zw
};

// One instanced draw: every renderer of a mesh with one texture.
struct DrawBatch {
  EMesh mesh = EMesh::Box;
  int texture = -1;  // into RenderFrame::textures; -1 plain colour
  bool transparent = false;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

struct CameraView {
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 eye{0};
  bool sky = true;
  bool clearDepthOnly = false;
  Color clearColor{0, 0, 0, 1};
  Color skyTop{0, 0, 0, 1};
  Color skyHorizon{0, 0, 0, 1};
};

struct SceneLighting {
  bool hasLight = false;
  Vec3 lightDirection{0, -1, 0};  // the way the light travels
  Vec3 lightColor{0};             // colour x intensity
  Vec3 ambient{0.35f, 0.37f, 0.42f};
  bool fog = false;
  Vec3 fogColor{0.5f};
  float fogStart = 30;
  float fogEnd = 150;
};

// A textured, tinted screen rectangle; pixels, origin top left.
struct UiQuad {
  Vec4 rect;  // x, y, width, height
  Vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1
  Color color{1};
  int texture = -1;
};

// Everything one frame draws, independent of the backend. The scene's
// batches are shared by every camera view; the UI comes last, in order.
struct RenderFrame {
  int width = 0;
  int height = 0;
  std::vector<CameraView> views;
  std::vector<DrawBatch> batches;
  std::vector<InstanceData> instances;
  std::vector<std::string> textures;
  SceneLighting lighting;
  std::vector<UiQuad> ui;

  int TextureIndex(const std::string& name);
  void Clear();
};

// Consecutive UI quads of one texture, drawn by one call.
struct UiRun {
  uint32_t first;
  uint32_t count;
  int texture;
};
std::vector<UiRun> UiRuns(const std::vector<UiQuad>& quads);

// Gathers the active cameras, lights, render settings and mesh renderers.
void BuildScene(Engine& engine, RenderFrame& frame);

}  // namespace engine
