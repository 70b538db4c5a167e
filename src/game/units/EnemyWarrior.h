#pragma once
#include <string>

#include "engine/anim/ClipSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/registry/SearchMemo.h"
#include "game/units/EEnemyWarriorType.h"
#include "game/units/FacingMemo.h"

namespace engine {
class Animation;
class CharacterController;
}  // namespace engine

namespace hammerhold {

class CanvasUI;
class EnemyArrow;

// An orc: infantry, wolf rider or archer. Hunts the nearest allied unit
// within range, or walks ahead while there is none.
class EnemyWarrior : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EnemyWarrior>& t);

  void Start() override;
  void FixedUpdate() override;
  void PrefetchFixedUpdate(int link) const override;

  void Damage(float damage) { this->damage += damage; }
  bool IsAttack() const;
  // For an animation event; the warrior's own step asks for shots itself.
  void Fire();
  void FireArrow();

 private:
  void ReleaseArrowOnCue();

  // What a step reads comes first, together, behind what the engine reads
  // of every component: thousands of warriors do not fit the cache.
  engine::Ref<engine::Animation> anim;
  engine::Ref<engine::CharacterController> characterController;

 public:
  engine::Ref<CanvasUI> canvasUI;
  float energy = 100;
  EEnemyWarriorType enemyWarriorType = EEnemyWarriorType::Infantary;

 private:
  float damage = 0;
  bool isFireArrow = false;       // this bow shot's arrow has left
  bool isBeginArrowAnim = false;  // a bow shot is asked for and not started yet
  FacingMemo facingMemo;
  // Where the clips asked for every step were found.
  mutable engine::ClipSlot arrowSlot, attack1Slot, attack2Slot, walkSlot, runSlot;

 public:
  // Clip names, set on the templates; first those a step asks for.
  std::string arrowAnim;
  std::string attackAnim1;
  std::string attackAnim2;
  std::string runAnim;
  std::string combatWalkAnim;
  std::string idleAnim;
  std::string moveAnim;
  std::string deathA;
  std::string deathB;
  std::string damageAnim;
  std::string combatIdle;
  float power = 10;  // one hit of its EnemyWeapon
  // An archer's arrow template, placed at the bow with its local -x along the flight.
  engine::Ref<EnemyArrow> arrow;

 private:
  SearchMemo searchMemo;
};

}  // namespace hammerhold
