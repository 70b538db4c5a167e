/*
 * Supplies the animator side of the step that allies share. Start takes the components and joins
 * the registry; after that each FixedUpdate runs AllyStep, which calls back into IsAttack and the
 * Play methods. Start must come first, because the step uses the controller and animator
 * unchecked.
 */
#include "game/units/Dwarf.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "game/units/AllyStep.h"
#include "game/units/UnitFields.h"

namespace hammerhold {

void Dwarf::Describe(engine::TypeBuilder<Dwarf>& t) { DescribeIPlayer(t); }

namespace {
constexpr float kStateFade = 1.0f;  // normalised transition into run and stance
}

void Dwarf::Start() {
  characterController = &OwnComponent<engine::CharacterController>(*this);
  animator = &OwnComponent<engine::Animator>(*this);
  RequireRegistry(*this, canvasUI.Get()).AddToPlayerList(this);
}

void Dwarf::FixedUpdate() { AllyStep(*this); }

bool Dwarf::InState(const std::string& state) const { return animator->CurrentState().name == state; }
// While either attack state is current, AllyStep returns before turning, moving or starting
// another swing.
bool Dwarf::IsAttack() const {
  const std::string current = animator->CurrentState().name;
  return current == attackAnimA || current == attackAnimB;
}
bool Dwarf::IsRun() const { return InState(runAnim); }
bool Dwarf::IsCombatIdle() const { return InState(combatIdle); }

void Dwarf::PlayDeath() { animator->Play(deathAnimA); }
void Dwarf::PlayAttack() { animator->Play(attackAnimA); }
// AllyStep asks for this on every running step; the test avoids starting a new fade once the run
// state is current.
void Dwarf::PlayRun() {
  if (!IsRun()) animator->CrossFade(runAnim, kStateFade);
}
void Dwarf::PlayCombatIdle() {
  if (!IsCombatIdle()) animator->CrossFade(combatIdle, kStateFade);
}

}  // namespace hammerhold
