#include "engine/anim/AnimatedComponent.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// What a posed object's own shape may reach beyond its origin.
constexpr float kLimb = 2;

}  // namespace

Vec3 AnimatedComponent::BoundsCentre() const { return GetTransform().Position(); }

// Hit volumes are looked for once, when a track is bound: they come with the
// model, not later.
void AnimatedComponent::Bound(SceneObject& target, bool& carriesVolume) {
  carriesVolume = target.GetComponentInChildren<Collider>(true) != nullptr;
  reach_ = std::max(reach_, Distance(target.GetTransform().Position(), BoundsCentre()) + kLimb);
}

void AnimatedComponent::PoseIfChanged() {
  if (changed_) ApplyPose();
  changed_ = false;
}

void AnimatedComponent::MarkChanged() {
  if (changed_) return;
  changed_ = true;
  Register();
  GetEngine().System<AnimationSystem>().Changed(*this);
}

void AnimatedComponent::Register() {
  if (registered_) return;
  registered_ = true;
  GetEngine().System<AnimationSystem>().Add(*this);
}

AnimationLibrary& AnimatedComponent::Library() const { return GetEngine().System<AnimationSystem>().Library(); }

void AnimatedComponent::Blend(PoseBlender& blender, const std::shared_ptr<const AnimationClip>& shared, float localTime,
                              float weight) {
  const AnimationClip& clip = *shared;
  auto it = std::find_if(clipBindings_.begin(), clipBindings_.end(), [&](const auto& c) {
    return !c.first.owner_before(shared) && !shared.owner_before(c.first);
  });
  if (it == clipBindings_.end()) {
    std::erase_if(clipBindings_, [](const auto& c) { return c.first.expired(); });
    std::vector<Binding> entries;
    for (auto& track : clip.tracks) {
      Binding& b = entries.emplace_back(Binding{&bindings_[track.path], false});
      if (!b.bound->Get()) *b.bound = GameObject().FindChild(track.path);
      if (SceneObject* target = b.bound->Get()) Bound(*target, b.carriesVolume);
    }
    it = clipBindings_.insert(clipBindings_.end(), {shared, std::move(entries)});
  }
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    Binding& b = it->second[i];
    if (!posingAll_ && !b.carriesVolume) continue;
    // A binding that went empty (the child was destroyed) is looked up again.
    SceneObject* target = b.bound->Get();
    if (!target) {
      *b.bound = GameObject().FindChild(clip.tracks[i].path);
      target = b.bound->Get();
      if (target) Bound(*target, b.carriesVolume);
    }
    if (target) blender.Add(*target, clip.Sample(clip.tracks[i], localTime), weight);
  }
}

}  // namespace engine
