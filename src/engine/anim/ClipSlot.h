#pragma once
#include <cstddef>

namespace engine {

class Animation;

// Where a clip player found a clip name last. Game code that asks for the
// same clips step after step keeps one per name, so the player checks the
// name there before it searches its clips for it.
struct ClipSlot {
  const Animation* player = nullptr;
  size_t index = 0;
};

}  // namespace engine
