#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/registry/SearchMemo.h"
#include "game/units/FacingMemo.h"
#include "game/units/EMonsterType.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace hammerhold {

class CanvasUI;

// A cockroach or an arachnid: idles until an allied unit comes within range,
// then runs at it and attacks; every hit that leaves it alive stuns it.
class Monster : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Monster>& t);
  engine::Ref<CanvasUI> canvasUI;
  float speed = 6;  // lower bound of the running speed
  float energy = 100;
  EMonsterType monsterType = EMonsterType::Cockroach;

 private:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::CharacterController> characterController;

 public:
  // Animator state names, set on the templates.
  std::string getHit;
  std::string attack;
  std::string dead;
  std::string idle;
  std::string run;

 private:
  float damage = 0;
  int attacks = 0;  // attacks begun
  SearchMemo searchMemo;
  FacingMemo facingMemo;

 public:
  void Start() override;
  void FixedUpdate() override;

  void Damage(float damage) { this->damage += damage; }
  bool IsHit() const;
  // Starts an attack, which its claws strike in once each.
  void BeginAttack();
  bool IsAttacking() const;
  int AttackNumber() const { return attacks; }
};

}  // namespace hammerhold
