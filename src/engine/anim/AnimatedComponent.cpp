#include "engine/anim/AnimatedComponent.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace engine {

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
    std::vector<Ref<SceneObject>*> entries;
    for (auto& track : clip.tracks) entries.push_back(&bindings_[track.path]);
    it = clipBindings_.insert(clipBindings_.end(), {shared, std::move(entries)});
  }
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    // A binding that went empty (the child was destroyed) is looked up again.
    Ref<SceneObject>& bound = *it->second[i];
    SceneObject* target = bound.Get();
    if (!target) {
      bound = GameObject().FindChild(clip.tracks[i].path);
      target = bound.Get();
    }
    if (target) blender.Add(*target, clip.Sample(clip.tracks[i], localTime), weight);
  }
}

}  // namespace engine
