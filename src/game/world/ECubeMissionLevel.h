#pragma once
#include <cstdint>

namespace hammerhold {

// The stage of a mission cube; saved as its integer value.
enum class ECubeMissionLevel : int32_t {
  Default = 0,        // the item lies in the world
  ONPlayer = 1,       // the hero carries the item
  ONSupportUnit = 2,  // the item is given: the cube's units join the war
};

}  // namespace hammerhold
