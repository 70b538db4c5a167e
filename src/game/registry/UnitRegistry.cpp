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

namespace {

// Both searches, with a memo or without (null).
std::optional<TargetPlayer> PlayerSearch(const UnitRegistry& registry, const engine::Vec3& from, SearchMemo* memo) {
  const auto found = memo ? registry.listBasePlayer.FindNearest(from, kSearchRange, memo->allies)
                          : registry.listBasePlayer.FindNearest(from, kSearchRange);
  if (!found) return std::nullopt;
  return TargetPlayer{found->unit, found->distance};
}

std::optional<TargetEnemy> EnemySearch(const UnitRegistry& registry, const engine::Vec3& from, SearchMemo* memo) {
  // One lock at a time: the warriors' is released before the monsters' is
  // taken. A monster must be strictly nearer than the warrior to win.
  const auto warrior = memo ? registry.listEnemyWarrior.FindNearest(from, kSearchRange, memo->warriors)
                            : registry.listEnemyWarrior.FindNearest(from, kSearchRange);
  const float limit = warrior ? warrior->distance : kSearchRange;
  const auto monster = memo ? registry.listMonsters.FindNearest(from, limit, memo->monsters)
                            : registry.listMonsters.FindNearest(from, limit);
  if (monster) return TargetEnemy{nullptr, monster->unit, monster->distance};
  if (warrior) return TargetEnemy{warrior->unit, nullptr, warrior->distance};
  return std::nullopt;
}

}  // namespace

std::optional<TargetPlayer> UnitRegistry::FindTargetPlayer(const engine::SceneObject& currentCharacter) const {
  return PlayerSearch(*this, currentCharacter.GetTransform().Position(), nullptr);
}

std::optional<TargetEnemy> UnitRegistry::FindTargetEnemy(const engine::SceneObject& currentCharacter) const {
  return EnemySearch(*this, currentCharacter.GetTransform().Position(), nullptr);
}

std::optional<TargetPlayer> UnitRegistry::FindTargetPlayer(const engine::SceneObject& currentCharacter,
                                                            SearchMemo& memo) const {
  // The memos are read for the witness only: a search touches no more of them than it needs.
  const uint64_t reused = witness_ ? memo.allies.reused : 0;
  auto answer = PlayerSearch(*this, currentCharacter.GetTransform().Position(), &memo);
  if (witness_) witness_->Saw(currentCharacter, answer, memo.allies.reused != reused);
  return answer;
}

std::optional<TargetEnemy> UnitRegistry::FindTargetEnemy(const engine::SceneObject& currentCharacter,
                                                          SearchMemo& memo) const {
  const uint64_t reused = witness_ ? memo.warriors.reused + memo.monsters.reused : 0;
  auto answer = EnemySearch(*this, currentCharacter.GetTransform().Position(), &memo);
  if (witness_) witness_->Saw(currentCharacter, answer, memo.warriors.reused + memo.monsters.reused == reused + 2);
  return answer;
}

}  // namespace hammerhold
