// The controller's unit registry: one list per side, searched linearly for
// the nearest opponent within range.
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/controller/CanvasUI.h"
#include "game/controller/Targets.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/IPlayer.h"
#include "game/units/Monster.h"

namespace hammerhold {
namespace {

constexpr float kSearchRange = 30;

// Walks a list in order and offers every unit strictly nearer than both the
// range and the best so far; the strict test makes the first in order win a tie.
template <class T, class Offer>
void ScanNearest(const UnitList<T>& list, const engine::Vec3& from, float& best, Offer&& offer) {
  auto lock = list.Acquire();
  for (const engine::Ref<T>& entry : list.Entries()) {
    T* unit = entry.Get();
    if (!unit) continue;  // never listed once destroyed; a stale entry is not a target
    const float d = engine::Distance(from, unit->GetTransform().Position());
    if (d < kSearchRange && d < best) {
      best = d;
      offer(unit, d);
    }
  }
}

}  // namespace

void CanvasUI::AddToPlayerList(IPlayer* iPlayer) { listBasePlayer.Add(iPlayer); }
void CanvasUI::AddToEnemyList(EnemyWarrior* enemyWarrior) { listEnemyWarrior.Add(enemyWarrior); }
void CanvasUI::AddToMonsterList(Monster* monster) { listMonsters.Add(monster); }
void CanvasUI::RemoveFromPlayerList(IPlayer* basePlayer) { listBasePlayer.Remove(basePlayer); }
void CanvasUI::RemoveFromEnemyList(EnemyWarrior* enemyWarrior) { listEnemyWarrior.Remove(enemyWarrior); }
void CanvasUI::RemoveFromMonsterList(Monster* monster) { listMonsters.Remove(monster); }

std::optional<TargetPlayer> CanvasUI::FindTargetPlayer(const engine::SceneObject& currentCharacter) const {
  const engine::Vec3 from = currentCharacter.GetTransform().Position();
  float best = std::numeric_limits<float>::max();
  std::optional<TargetPlayer> result;
  ScanNearest(listBasePlayer, from, best, [&](IPlayer* unit, float d) { result = TargetPlayer{unit, d}; });
  return result;
}

std::optional<TargetEnemy> CanvasUI::FindTargetEnemy(const engine::SceneObject& currentCharacter) const {
  const engine::Vec3 from = currentCharacter.GetTransform().Position();
  float best = std::numeric_limits<float>::max();
  std::optional<TargetEnemy> result;
  // One lock at a time: the warriors' is released before the monsters' is taken.
  ScanNearest(listEnemyWarrior, from, best,
              [&](EnemyWarrior* unit, float d) { result = TargetEnemy{unit, nullptr, d}; });
  ScanNearest(listMonsters, from, best, [&](Monster* unit, float d) { result = TargetEnemy{nullptr, unit, d}; });
  return result;
}

}  // namespace hammerhold
