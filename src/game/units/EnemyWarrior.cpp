#include "game/units/EnemyWarrior.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/CharacterController.h"
#include "game/controller/CanvasUI.h"  // the type of the canvasUI field
#include "game/registry/UnitRegistry.h"
#include "game/units/GameFlow.h"
#include "game/units/EnemyArrow.h"
#include "game/units/IPlayer.h"
#include "game/units/ShootArrow.h"
#include "game/units/UnitMotion.h"

namespace hammerhold {

void EnemyWarrior::Describe(engine::TypeBuilder<EnemyWarrior>& t) {
  t.Field("idleAnim", &EnemyWarrior::idleAnim)
      .Field("moveAnim", &EnemyWarrior::moveAnim)
      .Field("runAnim", &EnemyWarrior::runAnim)
      .Field("attackAnim1", &EnemyWarrior::attackAnim1)
      .Field("attackAnim2", &EnemyWarrior::attackAnim2)
      .Field("deathA", &EnemyWarrior::deathA)
      .Field("deathB", &EnemyWarrior::deathB)
      .Field("combatWalkAnim", &EnemyWarrior::combatWalkAnim)
      .Field("damageAnim", &EnemyWarrior::damageAnim)
      .Field("arrowAnim", &EnemyWarrior::arrowAnim)
      .Field("combatIdle", &EnemyWarrior::combatIdle)
      .Field("energy", &EnemyWarrior::energy)
      .Field("power", &EnemyWarrior::power)
      .Field("canvasUI", &EnemyWarrior::canvasUI)
      .Field("arrow", &EnemyWarrior::arrow)
      .Field("enemyWarriorType", &EnemyWarrior::enemyWarriorType);
}

namespace {
constexpr float kWalkSpeed = 2;      // advancing with nobody in range
constexpr float kBowDistance = 20;   // archers shoot at targets closer than this
constexpr double kReleaseFrom = 0.4;  // part of the bow clip where the arrow may leave
constexpr double kReleaseUntil = 0.8;
}  // namespace

void EnemyWarrior::Start() {
  anim = &OwnComponent<engine::Animation>(*this);
  characterController = &OwnComponent<engine::CharacterController>(*this);
  RequireRegistry(*this, canvasUI.Get()).AddToEnemyList(this);
}

void EnemyWarrior::FixedUpdate() {
  engine::Engine& engine = GetEngine();
  const float dt = engine.time.FixedDeltaTime();
  FallIfAirborne(*characterController);
  if (energy <= 0) return;

  if (damage > 0) {
    energy -= damage;
    damage = 0;
    if (energy <= 0) {
      anim->Play(deathA);
      Die(*this, *characterController);
      return;
    }
  }

  if (isBeginArrowAnim) {
    // A clip that ended at the start of this frame and restarts here would
    // otherwise never be seen stopped, and with long frames (its time never
    // seen at 0.8 or more) the archer would not shoot again.
    if (!anim->IsPlaying(arrowAnim, arrowSlot)) isFireArrow = false;
    anim->CrossFade(arrowAnim, arrowSlot);
    isBeginArrowAnim = false;
  }
  ReleaseArrowOnCue();

  const std::optional<TargetPlayer> target = RegistryOf(canvasUI.Get())->FindTargetPlayer(GameObject(), searchMemo);
  if (!target) {
    characterController->Move(GetTransform().Forward() * (kWalkSpeed * dt));
    anim->Play(combatWalkAnim, walkSlot);
    return;
  }
  if (IsAttack()) return;  // no turning or moving mid-swing
  const engine::Vec3 at = target->player->GetTransform().Position();
  FaceTowards(GetTransform(), at.x, at.z, facingMemo);
  if (target->distance < kMeleeDistance) {
    anim->Play(attackAnim1, attack1Slot);
    return;
  }
  if (enemyWarriorType == EEnemyWarriorType::Archer && target->distance < kBowDistance) {
    isBeginArrowAnim = true;  // the next step starts or carries on the bow clip
    return;
  }
  characterController->Move(GetTransform().Forward() * (kRunSpeed * dt));
  anim->Play(runAnim, runSlot);
}

void EnemyWarrior::PrefetchFixedUpdate(int link) const {
  if (link == 0) {
    // From the references behind the head to the clip names a step asks for.
    const char* at = reinterpret_cast<const char*>(&anim);
    for (const char* end = reinterpret_cast<const char*>(&idleAnim); at < end; at += 64) __builtin_prefetch(at);
    __builtin_prefetch(&searchMemo.allies);
    __builtin_prefetch(reinterpret_cast<const char*>(&searchMemo.allies) + sizeof(UnitGrid::Memo) - 1);
    return;
  }
  if (const engine::Animation* a = anim.Get()) a->PrefetchQuestions();
  if (const engine::CharacterController* c = characterController.Get()) __builtin_prefetch(&c->isGrounded);
  __builtin_prefetch(searchMemo.allies.node);
}

// One arrow per bow clip, in the window [0.4, 0.8) of its normalised time.
void EnemyWarrior::ReleaseArrowOnCue() {
  if (!anim->IsPlaying(arrowAnim, arrowSlot)) {
    isFireArrow = false;
    return;
  }
  const double t = anim->State(arrowAnim, arrowSlot)->NormalizedTime();
  if (!isFireArrow && t >= kReleaseFrom && t < kReleaseUntil) {
    FireArrow();
    isFireArrow = true;
  } else if (t >= kReleaseUntil) {
    isFireArrow = false;
  }
}

bool EnemyWarrior::IsAttack() const { return IsPlayingClip(*anim, attackAnim1, attack1Slot) || IsPlayingClip(*anim, attackAnim2, attack2Slot); }

void EnemyWarrior::Fire() {
  if (!IsAttack()) isBeginArrowAnim = true;
}

void EnemyWarrior::FireArrow() {
  if (EnemyArrow* templateArrow = arrow.Get()) ShootArrow(templateArrow->GameObject());
}

}  // namespace hammerhold
