/*
 * Settles an archer's arrow at its first solid contact with a BasePlayer or a Monster: fixed
 * damage is added, then the arrow is marked spent and removed. Terrain halts it instead, and other
 * bodies are ignored.
 */
#include "game/units/EnemyArrow.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "game/units/ArrowContact.h"
#include "game/units/BasePlayer.h"
#include "game/units/Monster.h"
#include "game/units/TerrainT.h"

namespace hammerhold {

void EnemyArrow::Describe(engine::TypeBuilder<EnemyArrow>&) {}

namespace {
constexpr float kToAlly = 10;
constexpr float kToMonster = 30;
}  // namespace

void EnemyArrow::OnTriggerEnter(engine::Collider& other) {
  if (other.isTrigger) return;  // bodies only: a recruit's talk volume is none
  // Without this, an arrow entering two soldiers at once could cost both of them 10.
  if (spent_) return;
  engine::SceneObject& hit = other.GameObject();
  if (auto* ally = hit.GetComponent<BasePlayer>()) {
    ally->Damage(kToAlly);
  } else if (auto* monster = hit.GetComponent<Monster>()) {
    monster->Damage(kToMonster);
  } else {
    if (hit.GetComponent<TerrainT>()) StickArrowInGround(GameObject());
    return;
  }
  spent_ = true;
  RemoveStruckArrow(GameObject());
}

}  // namespace hammerhold
