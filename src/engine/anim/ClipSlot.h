#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class AnimationClip;

// Where a clip player found a clip name last. Game code that asks for the
// same clips step after step keeps one per name, so the player checks the
// name against that clip before it searches its clips for it, touching none
// of its states.
struct ClipSlot {
  uint64_t states = 0;  // the set of states it was filled from; every player's own
  size_t index = 0;
  const AnimationClip* clip = nullptr;  // of that state, which keeps it alive
};

}  // namespace engine
