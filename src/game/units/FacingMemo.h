#pragma once
#include "engine/core/Math.h"

namespace hammerhold {

// What a unit's last turn towards its target worked out. Units in a fight
// mostly keep their heading from step to step, and the heading alone
// decides the turn.
struct FacingMemo {
  engine::Vec3 heading{0, 0, 0};  // of length 1 once kept
  engine::Quat facing{1, 0, 0, 0};
  engine::Quat kept{1, 0, 0, 0};  // facing as a root keeps it
};

}  // namespace hammerhold
