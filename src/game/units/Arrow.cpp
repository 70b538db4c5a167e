/*
 * Resolves the arrow's contact with a solid collider: an EnemyWarrior, or else a Monster, takes
 * one random hit and the arrow is removed, while terrain stops it.
 */
#include "game/units/Arrow.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "game/units/ArrowContact.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"
#include "game/units/TerrainT.h"

namespace hammerhold {

void Arrow::Describe(engine::TypeBuilder<Arrow>&) {}

void Arrow::OnTriggerEnter(engine::Collider& other) {
  if (other.isTrigger) return;  // bodies only: a recruit's talk volume is none
  // An arrow can enter two bodies at nearly the same moment; only the first unit pays.
  if (spent_) return;
  engine::SceneObject& hit = other.GameObject();
  if (auto* warrior = hit.GetComponent<EnemyWarrior>()) {
    warrior->Damage(GetEngine().random.Range(50.0f, 101.0f));
  } else if (auto* monster = hit.GetComponent<Monster>()) {
    monster->Damage(GetEngine().random.Range(50.0f, 101.0f));
  } else {
    // This branch leaves spent_ false, so passing an ally does not use the arrow up.
    if (hit.GetComponent<TerrainT>()) StickArrowInGround(GameObject());
    return;
  }
  spent_ = true;
  RemoveStruckArrow(GameObject());
}

}  // namespace hammerhold
