/*
 * Collects lights, cameras, weather and mesh renderers from the engine into flat arrays that a
 * backend can draw without looking at the scene. Lighting and views come first because the shadow
 * box is fitted to them, and that box must exist before renderers are culled against it. What
 * survives culling is sorted by a packed key and written out as one run of batches per view.
 * Batches refer to instances and textures by index, so the arrays belong together until the next
 * Clear.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Weather.h"
#include "engine/render/WorldMatrices.h"

namespace engine {

// Linear search, appending the name when it is new. An index stays valid until Clear.
int RenderFrame::TextureIndex(const std::string& name) {
  for (size_t i = 0; i < textures.size(); ++i)
    if (textures[i] == name) return static_cast<int>(i);
  textures.push_back(name);
  return static_cast<int>(textures.size()) - 1;
}

// Leaves width and height alone. Clearing a vector keeps its capacity, so later frames reuse the
// memory.
void RenderFrame::Clear() {
  views.clear();
  batches.clear();
  instances.clear();
  textures.clear();
  ui.clear();
  lighting = {};
  shadow = {};
}

std::vector<UiRun> UiRuns(const std::vector<UiQuad>& quads) {
  std::vector<UiRun> runs;
  for (uint32_t i = 0; i < quads.size(); ++i) {
    // Only neighbours are merged, since regrouping would change which quad lies on top. Textures
    // 3, 3, 5, 3 give the runs {0, 2, 3}, {2, 1, 5} and {3, 1, 3}.
    if (runs.empty() || runs.back().texture != quads[i].texture) runs.push_back({i, 0, quads[i].texture});
    ++runs.back().count;
  }
  return runs;
}

namespace {

// Bounding radius of each built-in mesh around its centre, at scale 1.
constexpr float kMeshRadius[kMeshCount] = {0.867f, 0.5f, 1.0f, 1.119f, 7.072f, 0.708f, 1.119f};

const RenderSettings* GatherLighting(Engine& engine, SceneLighting& out) {
  const auto lights = engine.FindComponents<Light>();
  for (size_t i = 0; i < lights.size(); ++i) {
    const Light& l = *lights[i];
    const Vec3 direction = glm::normalize(l.GetTransform().Forward());
    // Approximates sRGB to linear; negative channels are raised to 0 first because pow is
    // undefined for them. A channel of 0.5 becomes about 0.218 before the intensity is applied.
    const Vec3 color = glm::pow(glm::max(Vec3(l.color), Vec3(0)), Vec3(2.2f)) * l.intensity;
    if (i == 0) {
      out.hasLight = true;
      out.lightDirection = direction;
      out.lightColor = color;
    } else {
      // Directions overwrite while colours add up, so with several extra lights the last one's
      // direction serves for their summed colour.
      out.flashDirection = direction;
      out.flashColor += color;
    }
  }
  const auto settings = engine.FindComponents<RenderSettings>();
  if (settings.empty()) return nullptr;
  const RenderSettings& s = *settings.back();
  out.ambient = Vec3(s.ambientColor);
  out.ambientGround = Vec3(s.ambientGround);
  out.fog = s.fog;
  out.fogColor = Vec3(s.fogColor);
  out.fogStart = s.fogStart;
  out.fogEnd = s.fogEnd;
  return &s;
}

void GatherViews(Engine& engine, RenderFrame& frame) {
  auto cameras = engine.FindComponents<Camera>();
  // Stable, so cameras of equal depth keep the order in which the engine returned them.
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

// The shadow follows the last camera that draws a whole picture: the one
// that ends up on screen.
void FitShadowView(const RenderFrame& frame, const RenderSettings* settings, ShadowView& shadow) {
  if (!frame.lighting.hasLight || (settings && !settings->shadows)) return;
  const CameraView* view = nullptr;
  for (const CameraView& v : frame.views)
    if (!v.clearDepthOnly) view = &v;
  if (!view) return;
  const float distance = settings ? settings->shadowDistance : RenderSettings::kShadowDistance;
  constexpr float kReach = 60;  // casters this far towards the sun still throw into the view
  shadow.enabled = true;
  shadow.viewProjection =
      FitShadow(view->view, view->projection, frame.lighting.lightDirection, distance, kReach, shadow.mapSize);
}

void GatherBatches(Engine& engine, RenderFrame& frame, const std::vector<Drawable>& drawables) {
  // One entry per visible renderer; bit v of `views` marks camera view v,
  // the top bit the shadow map.
  constexpr uint32_t kShadowBit = 1u << 31;
  struct Item {
    uint32_t key;  // transparent, mesh, texture: the batch order
    uint32_t views;
    uint32_t instance;
  };
  // Kept between calls so their storage is reused, which is why each call clears them first.
  thread_local std::vector<Item> items;
  thread_local std::vector<InstanceData> all;
  thread_local std::vector<Frustum> frusta;
  items.clear();
  all.clear();
  frusta.clear();
  // Bit 31 belongs to the shadow, leaving 31 bits for cameras; views beyond that keep an empty
  // batch range.
  const size_t viewCount = std::min<size_t>(frame.views.size(), 31);
  for (size_t v = 0; v < viewCount; ++v) frusta.emplace_back(frame.views[v].projection * frame.views[v].view);
  const std::optional<Frustum> shadowFrustum =
      frame.shadow.enabled ? std::optional<Frustum>(frame.shadow.viewProjection) : std::nullopt;

  auto add = [&](EMesh mesh, int texture, const Mat4& model, bool casts, const InstanceData& instance) {
    const Vec3 centre(model[3]);
    // The longest column of the model matrix is the largest axis scale: a mesh of radius 0.5
    // scaled by (1, 3, 2) is tested with radius 1.5.
    const float scale = std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])),
                                            glm::dot(Vec3(model[1]), Vec3(model[1])),
                                            glm::dot(Vec3(model[2]), Vec3(model[2]))}));
    const float radius = kMeshRadius[static_cast<int>(mesh)] * scale;
    const bool transparent = instance.color.a < 1.0f;
    uint32_t views = 0;
    for (size_t v = 0; v < frusta.size(); ++v)
      if (frusta[v].Touches(centre, radius)) views |= 1u << v;
    if (casts && shadowFrustum && !transparent && shadowFrustum->Touches(centre, radius)) views |= kShadowBit;
    if (!views) return;
    // Adding 1 turns the untextured -1 into 0. Opaque mesh 2 with texture 3 gives 2 << 20 | 4 =
    // 2097156, and emit unpacks the same fields. Texture numbers must fit in 20 bits, or they
    // would run into the mesh number.
    const uint32_t key = uint32_t(transparent) << 30 | uint32_t(mesh) << 20 | uint32_t(texture + 1);
    items.push_back({key, views, static_cast<uint32_t>(all.size())});
    all.push_back(instance);
  };
  thread_local WorldMatrices worlds;
  worlds.Clear();
  for (MeshRenderer* r : engine.FindComponents<MeshRenderer>()) {
    const Mat4 model = worlds.Of(r->GetTransform());
    // Registered before culling, so a texture may be listed although no batch uses it.
    const int texture = r->texture.empty() ? -1 : frame.TextureIndex(r->texture);
    add(r->mesh, texture, model, true,
        {model, r->color, Vec4(r->emission, r->worldUv ? 1 : 0), Vec4(r->textureScale, r->textureOffset)});
  }
  for (const Drawable& d : drawables) add(d.mesh, -1, d.model, false, {d.model, d.color, Vec4(d.emission, 0), Vec4(1, 1, 0, 0)});
  // Opaque first, then blended; within each, one batch per mesh and texture.
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.instance < b.instance; });

  // Writes the batches of one view back to back, as BatchRange needs. Instances are copied per
  // view, because culling leaves each view its own subset and a batch needs its instances side by
  // side; an object seen by two cameras is stored twice.
  auto emit = [&](uint32_t bit) {
    BatchRange range{static_cast<uint32_t>(frame.batches.size()), 0};
    uint32_t lastKey = ~0u;
    for (const Item& it : items) {
      if (!(it.views & bit)) continue;
      if (it.key != lastKey) {
        frame.batches.push_back({static_cast<EMesh>(it.key >> 20 & 0x3ff), int(it.key & 0xfffff) - 1,
                                 bool(it.key >> 30), static_cast<uint32_t>(frame.instances.size()), 0});
        lastKey = it.key;
      }
      frame.instances.push_back(all[it.instance]);
      ++frame.batches.back().instanceCount;
    }
    range.count = static_cast<uint32_t>(frame.batches.size()) - range.first;
    return range;
  };
  // Upper bound: everything visible in each view and in the shadow map.
  frame.instances.reserve(all.size() * (viewCount + 1));
  for (size_t v = 0; v < viewCount; ++v) frame.views[v].batches = emit(1u << v);
  if (frame.shadow.enabled) frame.shadow.batches = emit(kShadowBit);
}

}  // namespace

// Expects a cleared frame with its size already set, as views are appended and the aspect ratio
// comes from width and height.
void BuildScene(Engine& engine, RenderFrame& frame) {
  const RenderSettings* settings = GatherLighting(engine, frame.lighting);
  GatherViews(engine, frame);
  FitShadowView(frame, settings, frame.shadow);
  thread_local std::vector<Drawable> drawables;
  drawables.clear();
  GatherWeather(engine, frame.views, drawables);
  GatherBatches(engine, frame, drawables);
}

}  // namespace engine
