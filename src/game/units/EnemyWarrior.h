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
  // Clip names, set on the templates.
  std::string idleAnim;
  std::string moveAnim;
  std::string runAnim;
  std::string attackAnim1;
  std::string attackAnim2;
  std::string deathA;
  std::string deathB;
  std::string combatWalkAnim;
  std::string damageAnim;
  std::string arrowAnim;
  std::string combatIdle;

 private:
  engine::Ref<engine::Animation> anim;

 public:
  float energy = 100;
  float power = 10;  // one hit of its EnemyWeapon
  engine::Ref<CanvasUI> canvasUI;
  // An archer's arrow template, placed at the bow with its local -x along the flight.
  engine::Ref<EnemyArrow> arrow;
  EEnemyWarriorType enemyWarriorType = EEnemyWarriorType::Infantary;

 private:
  engine::Ref<engine::CharacterController> characterController;
  bool isFireArrow = false;       // this bow shot's arrow has left
  bool isBeginArrowAnim = false;  // a bow shot is asked for and not started yet
  float damage = 0;
  SearchMemo searchMemo;
  FacingMemo facingMemo;
  // Where the clips asked for every step were found.
  mutable engine::ClipSlot arrowSlot, attack1Slot, attack2Slot, walkSlot, runSlot;

 public:
  void Start() override;
  void FixedUpdate() override;

  void Damage(float damage) { this->damage += damage; }
  bool IsAttack() const;
  // For an animation event; the warrior's own step asks for shots itself.
  void Fire();
  void FireArrow();

 private:
  void ReleaseArrowOnCue();
};

}  // namespace hammerhold
