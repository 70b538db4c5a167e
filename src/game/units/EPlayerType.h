#pragma once
#include <cstdint>

namespace hammerhold {

// Allied kind; saved as a 32-bit integer (a unit record's orginalType).
enum class EPlayerType : int32_t {
  Non = 0,
  Player = 1,
  Infantary = 2,
  HeavyInfantary = 3,
  HumanHeavyCavalry = 4,
};

}  // namespace hammerhold
