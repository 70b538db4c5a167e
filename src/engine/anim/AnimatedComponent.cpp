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

void AnimatedComponent::PrefetchLinks() const {
  __builtin_prefetch(&GetTransform());
  __builtin_prefetch(last_.tracks);
}

void AnimatedComponent::Hint(const ClipBinding& binding) {
  hints_.all = hints_.volumes = 0;
  for (bool volume : {true, false})
    for (const Binding& b : binding.tracks) {
      const SceneObject* target = b.target.Get();
      if (!target || b.carriesVolume != volume || hints_.all == BoneHints::kBones) continue;
      hints_.bone[hints_.all++] = &target->GetTransform();
      if (volume) hints_.volumes = hints_.all;
    }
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

AnimatedComponent::BoundClip& AnimatedComponent::FindBinding(const std::shared_ptr<const AnimationClip>& shared) {
  auto it = std::find_if(clipBindings_.begin(), clipBindings_.end(), [&](const ClipBinding& c) {
    return !c.clip.owner_before(shared) && !shared.owner_before(c.clip);
  });
  if (it == clipBindings_.end()) {
    std::erase_if(clipBindings_, [](const ClipBinding& c) { return c.clip.expired(); });
    ClipBinding binding{shared, {}};
    std::vector<SceneObject*> targets;
    for (auto& track : shared->tracks)
      targets.push_back(Rebind(binding.tracks.emplace_back(Binding{{}, false}), track));
    for (size_t i = 0; i < targets.size(); ++i)
      for (size_t k = 0; k < i; ++k)
        binding.shared = binding.shared || shared->tracks[i].path == shared->tracks[k].path ||
                         (targets[i] && targets[i] == targets[k]);
    clipBindings_.push_back(std::move(binding));
    it = clipBindings_.end() - 1;
  }
  lastClip_ = shared;
  Hint(*it);
  last_ = BoundClip{it->tracks.data(), it->shared,
                    std::any_of(it->tracks.begin(), it->tracks.end(), [](const Binding& b) { return b.carriesVolume; })};
  return last_;
}

// Binds a track to the object of its path, looked up again if that one is
// gone and no other clip found it since.
SceneObject* AnimatedComponent::Rebind(Binding& b, const ClipTrack& track) {
  Ref<SceneObject>& bound = bindings_[track.path];
  if (!bound.Get()) bound = GameObject().FindChild(track.path);
  b.target = bound;
  SceneObject* target = b.target.Get();
  if (target) Bound(*target, b.carriesVolume);
  return target;
}

template <class Put>
void AnimatedComponent::Sample(BoundClip& binding, const AnimationClip& clip, float localTime, Put&& put) {
  if (!posingAll_ && !binding.anyVolume) return;
  // The tracks passed over carry none, and a track bound again may have
  // gained or lost one.
  bool anyVolume = false;
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    Binding& b = binding.tracks[i];
    if (!posingAll_ && !b.carriesVolume) continue;
    if (SceneObject* target = Target(b, clip.tracks[i])) put(*target, clip.SampleKept(clip.tracks[i], localTime));
    anyVolume = anyVolume || b.carriesVolume;
  }
  binding.anyVolume = anyVolume;
}

void AnimatedComponent::Blend(PoseBlender& blender, const std::shared_ptr<const AnimationClip>& clip, float localTime,
                              float weight) {
  Sample(BindingOf(clip), *clip, localTime,
         [&](SceneObject& target, const KeptSample& kept) { blender.Add(target, kept.sample, weight); });
}

void AnimatedComponent::Pose(const std::shared_ptr<const AnimationClip>& clip, float localTime) {
  BoundClip& binding = BindingOf(clip);
  if (binding.shared) {
    PoseBlender& blender = Blender();
    Blend(blender, clip, localTime, 1);
    blender.Apply();
    return;
  }
  Sample(binding, *clip, localTime, [](SceneObject& target, const KeptSample& kept) { PoseBlender::Set(target, kept); });
}

}  // namespace engine
