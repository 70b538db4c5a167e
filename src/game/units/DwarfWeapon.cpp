#include "game/units/DwarfWeapon.h"

#include "engine/core/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"

namespace hammerhold {

void DwarfWeapon::Describe(engine::TypeBuilder<DwarfWeapon>& t) { t.Field("dwarf", &DwarfWeapon::dwarf); }

// No test of the owner's health: the axe still bites while its dwarf lies dying.
void DwarfWeapon::OnTriggerEnter(engine::Collider& other) {
  if (other.isTrigger) return;  // bodies only: a recruit's talk volume is none
  Dwarf* owner = dwarf.Get();
  if (!owner) return;
  engine::SceneObject& hit = other.GameObject();
  if (auto* monster = hit.GetComponent<Monster>()) monster->Damage(owner->power);
  else if (auto* warrior = hit.GetComponent<EnemyWarrior>()) warrior->Damage(owner->power);
}

}  // namespace hammerhold
