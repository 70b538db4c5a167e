#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimatedComponent.h"
#include "engine/core/Engine.h"

namespace engine {

template <class F>
void AnimationSystem::ForEachActive(F&& f) {
  std::erase_if(players_, [](const Ref<AnimatedComponent>& p) { return !p; });
  // Index loop: a pose callback never adds players, but be safe if one does.
  for (size_t i = 0; i < players_.size(); ++i)
    if (AnimatedComponent* p = players_[i].Get(); p && p->IsActiveAndEnabled()) f(*p);
}

void AnimationSystem::ProcessInput(Engine& engine) {
  const float dt = engine.time.DeltaTime();
  ForEachActive([dt](AnimatedComponent& p) { p.Advance(dt); });
}

// Only the players told of a change are visited; one that is inactive keeps
// its change until it is active again.
void AnimationSystem::PoseChanged() {
  waiting_.clear();
  // By index: posing marks no change, but be safe if a callback does.
  for (size_t i = 0; i < changed_.size(); ++i) {
    AnimatedComponent* p = changed_[i].Get();
    if (!p) continue;
    if (p->IsActiveAndEnabled()) p->PoseIfChanged();
    else if (p->HasChanged()) waiting_.push_back(changed_[i]);
  }
  changed_.swap(waiting_);
}

void AnimationSystem::FixedStep(Engine&, float) { PoseChanged(); }

void AnimationSystem::LateFrame(Engine&) { PoseChanged(); }

}  // namespace engine
