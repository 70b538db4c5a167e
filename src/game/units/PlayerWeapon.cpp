/*
 * Filters each trigger entry by collider kind and by the owner's state, then passes the owner's
 * power to the hostile unit found on the touched object.
 */
#include "game/units/PlayerWeapon.h"

#include "engine/core/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"

namespace hammerhold {

void PlayerWeapon::Describe(engine::TypeBuilder<PlayerWeapon>& t) { t.Field("basePlayer", &PlayerWeapon::basePlayer); }

void PlayerWeapon::OnTriggerEnter(engine::Collider& other) {
  if (other.isTrigger) return;  // bodies only: a recruit's talk volume is none
  BasePlayer* owner = basePlayer.Get();
  if (!owner || owner->energy <= 0) return;
  engine::SceneObject& hit = other.GameObject();
  // An object carrying both components is damaged as a warrior only.
  if (auto* warrior = hit.GetComponent<EnemyWarrior>()) warrior->Damage(owner->power);
  else if (auto* monster = hit.GetComponent<Monster>()) monster->Damage(owner->power);
}

}  // namespace hammerhold
