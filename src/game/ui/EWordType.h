#pragma once
#include <cstdint>

namespace hammerhold {

// Keys of the words that designers assign to mission cubes and panel buttons.
enum class EWordType : int32_t {
  Default = 0,
  Drawf1Mission = 1,
  NO = 2,
  NOWAY = 3,
  OK = 4,
  YES = 5,
  WEILJOINARMY = 6,
  MissionElf = 7,
  MissionHuman = 8,
};

}  // namespace hammerhold
