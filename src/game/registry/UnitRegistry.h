#pragma once
#include <optional>

#include "engine/core/SceneObject.h"
#include "game/registry/Targets.h"
#include "game/registry/UnitList.h"

namespace hammerhold {

class EnemyWarrior;
class IPlayer;
class Monster;

// The combatants alive in the current room or on the battlefield, one list
// per side, and the nearest-opponent searches over them. The controller owns
// it; the units join and leave it and search it every physics step.
class UnitRegistry {
 public:
  UnitList<IPlayer> listBasePlayer;
  UnitList<EnemyWarrior> listEnemyWarrior;
  UnitList<Monster> listMonsters;

  void AddToPlayerList(IPlayer* iPlayer);
  void AddToEnemyList(EnemyWarrior* enemyWarrior);
  void AddToMonsterList(Monster* monster);
  void RemoveFromPlayerList(IPlayer* basePlayer);
  void RemoveFromEnemyList(EnemyWarrior* enemyWarrior);
  void RemoveFromMonsterList(Monster* monster);
  std::optional<TargetPlayer> FindTargetPlayer(const engine::SceneObject& currentCharacter) const;
  std::optional<TargetEnemy> FindTargetEnemy(const engine::SceneObject& currentCharacter) const;
};

}  // namespace hammerhold
