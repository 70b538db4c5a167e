/*
 * Adds the owning orc's power to the pending damage of an IPlayer whose solid collider the blade
 * enters.
 */
#include "game/units/EnemyWeapon.h"

#include "engine/core/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "game/units/IPlayer.h"

namespace hammerhold {

void EnemyWeapon::Describe(engine::TypeBuilder<EnemyWeapon>& t) { t.Field("enemyWarrior", &EnemyWeapon::enemyWarrior); }

void EnemyWeapon::OnTriggerEnter(engine::Collider& other) {
  if (other.isTrigger) return;  // bodies only: a recruit's talk volume is none
  // Power is read at contact time, so a change to the warrior's value counts from the next hit.
  EnemyWarrior* owner = enemyWarrior.Get();
  if (!owner) return;
  if (auto* ally = other.GameObject().GetComponent<IPlayer>()) ally->Damage(owner->power);
}

}  // namespace hammerhold
