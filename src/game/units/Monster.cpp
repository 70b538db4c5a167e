/*
 * Runs a monster's physics step as a chain of early exits: dead, stunned, newly hit, without a
 * target, mid-attack, within reach, and otherwise running. The animator's current state, not a
 * flag, tells whether it is stunned or attacking. Start must have taken the components and joined
 * the registry before the first step.
 */
#include "game/units/Monster.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/CharacterController.h"
#include "game/controller/CanvasUI.h"  // the type of the canvasUI field
#include "game/registry/UnitRegistry.h"
#include "game/units/GameFlow.h"
#include "game/units/IPlayer.h"
#include "game/units/UnitMotion.h"

namespace hammerhold {

void Monster::Describe(engine::TypeBuilder<Monster>& t) {
  t.Field("canvasUI", &Monster::canvasUI)
      .Field("speed", &Monster::speed)
      .Field("energy", &Monster::energy)
      .Field("monsterType", &Monster::monsterType)
      .Field("getHit", &Monster::getHit)
      .Field("attack", &Monster::attack)
      .Field("dead", &Monster::dead)
      .Field("idle", &Monster::idle)
      .Field("run", &Monster::run);
}

namespace {
constexpr float kSpeedJitter = 3;  // running speed is drawn from [speed, speed + 3]
}  // namespace

void Monster::Start() {
  animator = &OwnComponent<engine::Animator>(*this);
  characterController = &OwnComponent<engine::CharacterController>(*this);
  RequireRegistry(*this, canvasUI.Get()).AddToMonsterList(this);
}

void Monster::FixedUpdate() {
  if (energy <= 0) return;  // a dead monster does not even fall
  FallIfAirborne(*characterController);

  // Read once before any Play call, so the stun and attack tests both judge the state in which the
  // step began.
  const std::string state = animator->CurrentState().name;
  if (state == getHit) return;  // stunned: hits keep adding up meanwhile

  // From energy 100, a summed 50 leaves 50 and stuns; hits of 50 and 60 in one sum give -10 and
  // death.
  if (damage > 0) {
    energy -= damage;
    damage = 0;
    if (energy > 0) {
      animator->Play(getHit);
      return;
    }
    animator->Play(dead);
    Die(*this, *characterController);
    return;
  }

  const std::optional<TargetPlayer> target = RegistryOf(canvasUI.Get())->FindTargetPlayer(GameObject(), searchMemo);
  if (!target) {
    animator->Play(idle);
    return;
  }
  // The earlier exits come first, so a hit or the loss of the target can still interrupt an
  // attack.
  if (state == attack) return;  // no turning or moving mid-attack
  const engine::Vec3 at = target->player->GetTransform().Position();
  FaceTowards(GetTransform(), at.x, at.z, facingMemo);
  if (target->distance < kMeleeDistance) {
    BeginAttack();
    return;
  }
  engine::Engine& engine = GetEngine();
  // Drawn anew each step: at speed 6 and a 0.02 s step, the stride lies between 0.12 and 0.18.
  const float v = engine.random.Range(speed, speed + kSpeedJitter);
  // Frame time, read inside the physics step, where it is the fixed step.
  characterController->Move(GetTransform().Forward() * (engine.time.DeltaTime() * v));
  animator->Play(run);
}

bool Monster::IsHit() const { return animator->CurrentState().name == getHit; }
void Monster::BeginAttack() {
  animator->Play(attack);
  // The new number lets each MonsterArm strike again, since it refuses a number it has already
  // struck in.
  ++attacks;
}

// The animator is null until Start has run; a claw's contact before then counts as not attacking.
bool Monster::IsAttacking() const { return animator && animator->CurrentState().name == attack; }

}  // namespace hammerhold
