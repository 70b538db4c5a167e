#include "game/units/MyPlayer.h"

#include "engine/anim/Animation.h"
#include "engine/core/FieldRegistry.h"
#include "game/units/AllyStep.h"
#include "game/units/UnitFields.h"
#include "game/units/UnitMotion.h"

namespace hammerhold {

void MyPlayer::Describe(engine::TypeBuilder<MyPlayer>& t) { DescribeBasePlayer(t); }

void MyPlayer::Start() {
  // OwnComponent throws when the component is absent, so an incomplete unit never gets as far as
  // the player list.
  characterController = &OwnComponent<engine::CharacterController>(*this);
  anim = &OwnComponent<engine::Animation>(*this);
  RequireRegistry(*this, canvasUI.Get()).AddToPlayerList(this);
}

void MyPlayer::FixedUpdate() { AllyStep(*this); }

void MyPlayer::PrefetchFixedUpdate(int link) const {
  IPlayer::PrefetchFixedUpdate(link);
  if (link != 0) return;
  __builtin_prefetch(&attackASlot);
  __builtin_prefetch(reinterpret_cast<const char*>(&combatIdleSlot + 1) - 1);
}

// An empty clip name counts as not playing.
bool MyPlayer::IsAttack() const { return IsPlayingClip(*anim, attackAnimA, attackASlot) || IsPlayingClip(*anim, attackAnimB, attackBSlot); }

void MyPlayer::PlayDeath() { anim->Play(deathAnimA); }
void MyPlayer::PlayAttack() { anim->Play(attackAnimA, attackASlot); }
void MyPlayer::PlayRun() { anim->Play(runAnim, runSlot); }
void MyPlayer::PlayCombatIdle() { anim->Play(combatIdle, combatIdleSlot); }

}  // namespace hammerhold
