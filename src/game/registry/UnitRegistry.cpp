// One list per side, searched for the nearest opponent within range; a tie
// goes to the first listed.
#include "game/registry/UnitRegistry.h"

#include "game/units/EnemyWarrior.h"
#include "game/units/IPlayer.h"
#include "game/units/Monster.h"

namespace hammerhold {
namespace {

constexpr float kSearchRange = 30;

}  // namespace

void UnitRegistry::AddToPlayerList(IPlayer* iPlayer) { listBasePlayer.Add(iPlayer); }
void UnitRegistry::AddToEnemyList(EnemyWarrior* enemyWarrior) { listEnemyWarrior.Add(enemyWarrior); }
void UnitRegistry::AddToMonsterList(Monster* monster) { listMonsters.Add(monster); }
void UnitRegistry::RemoveFromPlayerList(IPlayer* basePlayer) { listBasePlayer.Remove(basePlayer); }
void UnitRegistry::RemoveFromEnemyList(EnemyWarrior* enemyWarrior) { listEnemyWarrior.Remove(enemyWarrior); }
void UnitRegistry::RemoveFromMonsterList(Monster* monster) { listMonsters.Remove(monster); }

std::optional<TargetPlayer> UnitRegistry::FindTargetPlayer(const engine::SceneObject& currentCharacter) const {
  const auto found = listBasePlayer.FindNearest(currentCharacter.GetTransform().Position(), kSearchRange);
  if (!found) return std::nullopt;
  return TargetPlayer{found->unit, found->distance};
}

std::optional<TargetEnemy> UnitRegistry::FindTargetEnemy(const engine::SceneObject& currentCharacter) const {
  const engine::Vec3 from = currentCharacter.GetTransform().Position();
  // One lock at a time: the warriors' is released before the monsters' is
  // taken. A monster must be strictly nearer than the warrior to win.
  const auto warrior = listEnemyWarrior.FindNearest(from, kSearchRange);
  const auto monster = listMonsters.FindNearest(from, warrior ? warrior->distance : kSearchRange);
  if (monster) return TargetEnemy{nullptr, monster->unit, monster->distance};
  if (warrior) return TargetEnemy{warrior->unit, nullptr, warrior->distance};
  return std::nullopt;
}

}  // namespace hammerhold
