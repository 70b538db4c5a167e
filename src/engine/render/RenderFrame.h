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
  Vec4 emission;     // rgb; a 1 for uvs from world metres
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

// A range of RenderFrame::batches.
struct BatchRange {
  uint32_t first = 0;
  uint32_t count = 0;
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
  BatchRange batches;  // what this camera sees
};

// Colours are as authored (sRGB) but for the lights' (linear colour x
// intensity); the shaders light in linear space.
struct SceneLighting {
  bool hasLight = false;
  Vec3 lightDirection{0, -1, 0};  // the way the light travels
  Vec3 lightColor{0};
  // Every further active light (the lightning) adds without shadow.
  Vec3 flashDirection{0, -1, 0};
  Vec3 flashColor{0};
  Vec3 ambient{0.55f, 0.58f, 0.65f};        // from the sky, on faces looking up
  Vec3 ambientGround{0.36f, 0.33f, 0.28f};  // bounced, on faces looking down
  bool fog = false;
  Vec3 fogColor{0.5f};
  float fogStart = 30;
  float fogEnd = 150;
};

// The sun's shadow map: drawn once a frame from the casters in its box.
struct ShadowView {
  bool enabled = false;
  int mapSize = 2048;
  Mat4 viewProjection{1};
  BatchRange batches;
};

// A textured, tinted screen rectangle; pixels, origin top left.
struct UiQuad {
  Vec4 rect;  // x, y, width, height
  Vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1
  Color color{1};
  int texture = -1;
};

// Everything one frame draws, independent of the backend. Each camera view
// and the shadow map draw their own range of batches (what they can see);
// the UI comes last, in order.
struct RenderFrame {
  int width = 0;
  int height = 0;
  std::vector<CameraView> views;
  std::vector<DrawBatch> batches;
  std::vector<InstanceData> instances;
  std::vector<std::string> textures;
  SceneLighting lighting;
  ShadowView shadow;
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

// Gathers the active cameras, lights, render settings and mesh renderers;
// renderers whose bounds lie outside a view are left out of it.
void BuildScene(Engine& engine, RenderFrame& frame);

}  // namespace engine
