#pragma once
#include <cstdint>

namespace hammerhold {

// Kind of monster; picks the template it is cloned from. Saved as a 32-bit
// integer (a unit record's orginalType).
enum class EMonsterType : int32_t {
  Cockroach = 0,
  Arachnid = 1,
};

}  // namespace hammerhold
