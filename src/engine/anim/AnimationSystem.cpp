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

void AnimationSystem::FixedStep(Engine&, float) {
  ForEachActive([](AnimatedComponent& p) { p.PoseIfChanged(); });
}

void AnimationSystem::LateFrame(Engine&) {
  ForEachActive([](AnimatedComponent& p) { p.PoseIfChanged(); });
}

}  // namespace engine
