#pragma once
#include <optional>

#include "engine/core/SceneObject.h"
#include "game/registry/SearchMemo.h"
#include "game/registry/Targets.h"
#include "game/registry/UnitList.h"

namespace hammerhold {

class EnemyWarrior;
class IPlayer;
class Monster;

// Sees every answer that a unit's search with a memo gets, and whether the
// memo gave it; tests compare them with a walk of the lists.
class SearchWitness {
 public:
  virtual ~SearchWitness() = default;
  virtual void Saw(const engine::SceneObject& from, const std::optional<TargetPlayer>& answer, bool remembered) = 0;
  virtual void Saw(const engine::SceneObject& from, const std::optional<TargetEnemy>& answer, bool remembered) = 0;
};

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
  // The same answers for a unit that keeps `memo` from step to step: a search
  // whose answer cannot have changed since the last one is not made again.
  std::optional<TargetPlayer> FindTargetPlayer(const engine::SceneObject& currentCharacter, SearchMemo& memo) const;
  std::optional<TargetEnemy> FindTargetEnemy(const engine::SceneObject& currentCharacter, SearchMemo& memo) const;
  // Null to stop.
  void SetWitness(SearchWitness* witness) { witness_ = witness; }

 private:
  SearchWitness* witness_ = nullptr;
};

}  // namespace hammerhold
