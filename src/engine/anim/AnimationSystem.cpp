#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimatedComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/Sight.h"

namespace engine {

namespace {

// A player that no camera sees poses everything on one frame in this many,
// each on its own turn, so shadows and the first frame seen are never far off.
constexpr size_t kUnseenTurns = 4;

}  // namespace

void AnimationSystem::ProcessInput(Engine& engine) {
  const float dt = engine.time.DeltaTime();
  const Sight* sight = engine.FindSystem<Sight>();
  const size_t turn = frames_++ % kUnseenTurns;
  // One pass drops the players that are gone and advances the others. By
  // index: advancing never adds players, but be safe if it does.
  size_t kept = 0;
  constexpr size_t kAhead = 3;  // players between the fetch of one link and the next
  for (size_t i = 0; i < players_.size(); ++i) {
    if (i + 2 * kAhead < players_.size())
      if (const AnimatedComponent* later = players_[i + 2 * kAhead].Get()) later->PrefetchOwnLines();
    if (i + kAhead < players_.size())
      if (const AnimatedComponent* soon = players_[i + kAhead].Get()) {
        soon->PrefetchLinks();
        soon->PrefetchBones((i + kAhead) % kUnseenTurns == turn);  // its turn, unless players went
      }
    AnimatedComponent* p = players_[i].Get();
    if (!p) continue;
    const size_t at = kept++;
    if (at != i) players_[at] = players_[i];
    if (!p->IsActiveAndEnabled()) continue;
    p->SetPosingAll(!sight || at % kUnseenTurns == turn || sight->Sees(p->BoundsCentre(), p->BoundsRadius()));
    p->Advance(dt);
  }
  players_.resize(kept);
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
