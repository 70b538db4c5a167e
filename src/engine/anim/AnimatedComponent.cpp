#include "engine/anim/AnimatedComponent.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AnimatedComponent::PoseIfChanged() {
  if (changed_) ApplyPose();
  changed_ = false;
}

void AnimatedComponent::Register() {
  if (registered_) return;
  registered_ = true;
  GetEngine().System<AnimationSystem>().Add(*this);
}

AnimationLibrary& AnimatedComponent::Library() const { return GetEngine().System<AnimationSystem>().Library(); }

void AnimatedComponent::Blend(PoseBlender& blender, const AnimationClip& clip, float localTime, float weight) {
  for (auto& track : clip.tracks) {
    // A binding that went empty (the child was destroyed) is looked up again.
    Ref<SceneObject>& bound = bindings_[track.path];
    if (!bound) bound = GameObject().FindChild(track.path);
    if (bound) blender.Add(*bound, clip.Sample(track, localTime), weight);
  }
}

}  // namespace engine
