#pragma once
// The physics step that soldiers and dwarves share; they differ only in how
// they animate, which each kind supplies through PlayDeath, PlayAttack,
// PlayRun, PlayCombatIdle and IsAttack.
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "game/registry/UnitRegistry.h"
#include "game/units/GameFlow.h"
#include "game/units/UnitMotion.h"

namespace hammerhold {

template <class Unit>
void AllyStep(Unit& unit) {
  IPlayer& self = unit;
  engine::CharacterController& controller = *self.characterController;
  FallIfAirborne(controller);
  if (self.energy <= 0) return;

  if (self.damage > 0) {
    self.energy -= self.damage;
    self.damage = 0;
    if (self.energy <= 0) {
      unit.PlayDeath();
      Die(self, controller);
      return;
    }
  }

  const std::optional<TargetEnemy> target = RegistryOf(self.canvasUI.Get())->FindTargetEnemy(unit.GameObject(), self.searchMemo);
  if (!target) {
    unit.PlayCombatIdle();
    return;
  }
  if (unit.IsAttack()) return;  // no turning or moving mid-swing
  FaceTowards(unit.GetTransform(), target->x(), target->z(), self.facingMemo);
  if (target->distance < kMeleeDistance) {
    unit.PlayAttack();
    return;
  }
  controller.Move(unit.GetTransform().Forward() * (kRunSpeed * unit.GetEngine().time.FixedDeltaTime()));
  unit.PlayRun();
}

}  // namespace hammerhold
