#pragma once
#include <cstdint>

namespace hammerhold {

// Kind of orc; saved as a 32-bit integer (a unit record's orginalType).
enum class EEnemyWarriorType : int32_t {
  Infantary = 0,
  Wolf = 1,  // fights like Infantary; only model and clips differ
  Archer = 2,
};

}  // namespace hammerhold
