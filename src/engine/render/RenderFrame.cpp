#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

int RenderFrame::TextureIndex(const std::string& name) {
  for (size_t i = 0; i < textures.size(); ++i)
    if (textures[i] == name) return static_cast<int>(i);
  textures.push_back(name);
  return static_cast<int>(textures.size()) - 1;
}

void RenderFrame::Clear() {
  views.clear();
  batches.clear();
  instances.clear();
  textures.clear();
  ui.clear();
  lighting = {};
}

std::vector<UiRun> UiRuns(const std::vector<UiQuad>& quads) {
  std::vector<UiRun> runs;
  for (uint32_t i = 0; i < quads.size(); ++i) {
    if (runs.empty() || runs.back().texture != quads[i].texture) runs.push_back({i, 0, quads[i].texture});
    ++runs.back().count;
  }
  return runs;
}

namespace {

void GatherLighting(Engine& engine, SceneLighting& out) {
  const auto lights = engine.FindComponents<Light>();
  if (!lights.empty()) {
    const Light& l = *lights.front();
    out.hasLight = true;
    out.lightDirection = glm::normalize(l.GetTransform().Forward());
    out.lightColor = Vec3(l.color) * l.intensity;
  }
  const auto settings = engine.FindComponents<RenderSettings>();
  if (!settings.empty()) {
    const RenderSettings& s = *settings.front();
    out.ambient = Vec3(s.ambientColor);
    out.fog = s.fog;
    out.fogColor = Vec3(s.fogColor);
    out.fogStart = s.fogStart;
    out.fogEnd = s.fogEnd;
  }
}

void GatherViews(Engine& engine, RenderFrame& frame) {
  auto cameras = engine.FindComponents<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  const float aspect = frame.height > 0 ? float(frame.width) / float(frame.height) : 1.0f;
  for (Camera* c : cameras) {
    CameraView v;
    v.view = c->ViewMatrix();
    v.projection = c->ProjectionMatrix(aspect);
    v.eye = c->GetTransform().Position();
    v.sky = c->sky;
    v.clearDepthOnly = c->clearDepthOnly;
    v.clearColor = c->clearColor;
    v.skyTop = c->skyTop;
    v.skyHorizon = c->skyHorizon;
    frame.views.push_back(v);
  }
}

void GatherBatches(Engine& engine, RenderFrame& frame) {
  struct Item {
    bool transparent;
    EMesh mesh;
    int texture;
    const MeshRenderer* renderer;
  };
  thread_local std::vector<Item> items;
  items.clear();
  for (MeshRenderer* r : engine.FindComponents<MeshRenderer>()) {
    const int texture = r->texture.empty() ? -1 : frame.TextureIndex(r->texture);
    items.push_back({r->color.a < 1.0f, r->mesh, texture, r});
  }
  // Opaque first, then blended; within each, one batch per mesh and texture.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::tie(a.transparent, a.mesh, a.texture) < std::tie(b.transparent, b.mesh, b.texture);
  });
  frame.instances.reserve(items.size());
  for (const Item& it : items) {
    DrawBatch* last = frame.batches.empty() ? nullptr : &frame.batches.back();
    if (!last || last->mesh != it.mesh || last->texture != it.texture || last->transparent != it.transparent) {
      frame.batches.push_back({it.mesh, it.texture, it.transparent, static_cast<uint32_t>(frame.instances.size()), 0});
      last = &frame.batches.back();
    }
    const MeshRenderer& r = *it.renderer;
    frame.instances.push_back({r.GetTransform().LocalToWorldMatrix(), r.color, Vec4(r.emission, 0),
                               Vec4(r.textureScale, r.textureOffset)});
    ++last->instanceCount;
  }
}

}  // namespace

void BuildScene(Engine& engine, RenderFrame& frame) {
  GatherLighting(engine, frame.lighting);
  GatherViews(engine, frame);
  GatherBatches(engine, frame);
}

}  // namespace engine
