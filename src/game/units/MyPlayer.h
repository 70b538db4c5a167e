#pragma once
#include "engine/anim/ClipSlot.h"
#include "game/units/BasePlayer.h"

namespace hammerhold {

// An allied soldier (elf light or heavy infantry, human heavy cavalry): runs
// to the nearest orc or monster within range and fights it; clips by name.
class MyPlayer : public BasePlayer {
 public:
  static void Describe(engine::TypeBuilder<MyPlayer>& t);
  void Start() override;
  void FixedUpdate() override;
  void PrefetchFixedUpdate(int link) const override;

  bool IsAttack() const;

 private:
  template <class Unit>
  friend void AllyStep(Unit& unit);
  void PlayDeath();
  void PlayAttack();
  void PlayRun();
  void PlayCombatIdle();

  // Where the clips asked for every step were found.
  mutable engine::ClipSlot attackASlot, attackBSlot, runSlot, combatIdleSlot;
};

}  // namespace hammerhold
