#include "engine/render/CameraSight.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Room for a camera that turns or moves within the frame after its view was taken.
constexpr float kMargin = 2;
constexpr float kHeadlessAspect = 16.0f / 9;  // a phone held sideways

}  // namespace

void CameraSight::ProcessInput(Engine& engine) {
  views_.clear();
  float aspect = kHeadlessAspect;
  if (const RenderSystem* render = engine.FindSystem<RenderSystem>())
    if (const Renderer* renderer = render->GetRenderer(); renderer && renderer->Width() > 0 && renderer->Height() > 0)
      aspect = static_cast<float>(renderer->Width()) / static_cast<float>(renderer->Height());
  for (const Camera* camera : engine.FindComponents<Camera>())
    views_.emplace_back(camera->ProjectionMatrix(aspect) * camera->ViewMatrix());
}

bool CameraSight::Sees(const Vec3& centre, float radius) const {
  if (views_.empty()) return true;
  for (const Frustum& view : views_)
    if (view.Touches(centre, radius + kMargin)) return true;
  return false;
}

}  // namespace engine
