#pragma once
#include "engine/core/Object.h"

namespace hammerhold {

class EnemyWarrior;
class IPlayer;
class Monster;

// Result of FindTargetPlayer; kept by the caller for the current step only.
struct TargetPlayer {
  engine::Ref<IPlayer> player;
  float distance = 0;
};

// Result of FindTargetEnemy: exactly one of the two references is set.
struct TargetEnemy {
  engine::Ref<EnemyWarrior> enemyWarrior;
  engine::Ref<Monster> monster;
  float distance = 0;

  // World x and z of whichever unit is set and still exists; 0 without one.
  float x() const;
  float z() const;
};

}  // namespace hammerhold
