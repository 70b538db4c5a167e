#include "game/units/MonsterArm.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "game/units/BasePlayer.h"

namespace hammerhold {

void MonsterArm::Describe(engine::TypeBuilder<MonsterArm>& t) { t.Field("monster", &MonsterArm::monster); }

void MonsterArm::OnTriggerEnter(engine::Collider& other) {
  if (other.isTrigger) return;  // bodies only: a recruit's talk volume is none
  Monster* owner = monster.Get();
  if (!owner || owner->energy <= 0 || !owner->IsAttacking()) return;
  if (struckIn_ == owner->AttackNumber()) return;  // once a claw an attack
  if (auto* ally = other.GameObject().GetComponent<BasePlayer>()) {
    ally->Damage(GetEngine().random.Range(18.0f, 24.0f));
    struckIn_ = owner->AttackNumber();
  }
}

}  // namespace hammerhold
