/*
 * Reads a target's ground position from its unit's transform on each call, so the coordinates
 * follow a unit that moves.
 */
#include "game/registry/Targets.h"

#include "engine/core/SceneObject.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"

namespace hammerhold {
namespace {

engine::Vec3 TargetPosition(const TargetEnemy& target) {
  // An unset or destroyed warrior yields null here, and the monster is tried next.
  if (EnemyWarrior* warrior = target.enemyWarrior.Get()) return warrior->GetTransform().Position();
  if (Monster* monster = target.monster.Get()) return monster->GetTransform().Position();
  return engine::Vec3(0);
}

}  // namespace

float TargetEnemy::x() const { return TargetPosition(*this).x; }
float TargetEnemy::z() const { return TargetPosition(*this).z; }

}  // namespace hammerhold
