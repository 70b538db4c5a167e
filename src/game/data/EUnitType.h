#pragma once
#include <cstdint>

namespace hammerhold {

// The kind of a unit, stored in the save records as its integer value.
enum class EUnitType : int32_t {
  Player = 0,
  MyPlayer = 1,
  Enemy = 2,
  Monster = 3,
  Dwarf = 4,
};

}  // namespace hammerhold
