#pragma once
#include "game/units/EPlayerType.h"
#include "game/units/IPlayer.h"

namespace hammerhold {

// Base of the hero and the soldiers. Dwarves are IPlayer but not BasePlayer,
// which is how enemy arrows and monster arms come to ignore them.
class BasePlayer : public IPlayer {
 public:
  EPlayerType playerType = EPlayerType::Non;
  Record RecordAs() const override { return Record::Soldier; }
};

}  // namespace hammerhold
