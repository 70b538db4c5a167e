#pragma once
#include "game/registry/UnitGrid.h"

namespace hammerhold {

// What a unit's last searches found, kept by the unit from step to step, so
// that a search whose answer cannot have changed is not made again.
struct SearchMemo {
  UnitGrid::Memo allies;
  UnitGrid::Memo warriors;
  UnitGrid::Memo monsters;
};

}  // namespace hammerhold
