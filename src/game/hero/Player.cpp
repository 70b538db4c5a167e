#include "game/hero/Player.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/HealthBar.h"
#include "game/controller/CanvasUI.h"
#include "game/registry/UnitRegistry.h"
#include "game/units/GameFlow.h"
#include "game/units/Arrow.h"
#include "game/units/PlayerWeapon.h"
#include "game/units/ShootArrow.h"
#include "game/units/UnitFields.h"
#include "game/units/UnitMotion.h"

namespace hammerhold {

void Player::Describe(engine::TypeBuilder<Player>& t) {
  DescribeBasePlayer(t);
  t.Field("speed", &Player::speed)
      .Field("leftHand", &Player::leftHand)
      .Field("cameraMain", &Player::cameraMain)
      .Field("cameraMain2", &Player::cameraMain2)
      .Field("arrow", &Player::arrow)
      .Field("playerWeapon", &Player::playerWeapon)
      .Field("swordBack", &Player::swordBack)
      .Field("audioSourceStep", &Player::audioSourceStep)
      .Field("audioSourceDamage", &Player::audioSourceDamage);
}

namespace {
constexpr float kTurnRate = 270;      // degrees a second at input 1
constexpr float kMaxHealth = 100;     // the bar's maximum, whatever energy the hero starts with
constexpr double kArrowRelease = 0.4;  // part of the bow clip where the arrow leaves
}  // namespace

void Player::Start() {
  characterController = &OwnComponent<engine::CharacterController>(*this);
  anim = &OwnComponent<engine::Animation>(*this);
  RequireRegistry(*this, canvasUI.Get()).AddToPlayerList(this);
}

void Player::FixedUpdate() {
  FallIfAirborne(*characterController);
  if (energy <= 0) return;
  if (damage > 0) {
    ApplyDamage();
    if (energy <= 0) return;
  }
  Walk(GetEngine().time.FixedDeltaTime());
  CarryOutBow();
  CarryOutSword();
}

void Player::ApplyDamage() {
  Blood(damage);
  energy -= damage;
  damage = 0;
  if (energy <= 0) {
    Die();
    return;
  }
  if (engine::HealthBar* bar = canvasUI->playerHealthBar.Get()) bar->UpdateBar(energy, kMaxHealth);
}

void Player::Die() {
  StopStepSound();
  energy = 0;
  anim->Play(deathAnimA);
  if (engine::HealthBar* bar = canvasUI->playerHealthBar.Get()) bar->UpdateBar(0, kMaxHealth);
  hammerhold::Die(*this, *characterController);
}

void Player::Walk(float dt) {
  if (moveY == 0 && moveX == 0 && rotate == 0) {
    if (!isAllAttack()) anim->CrossFade(idleAnim);
    StopStepSound();
    return;
  }
  engine::Transform& transform = GetTransform();
  // Diagonal input is not normalised: both axes at 0.25 walk sqrt(2) faster.
  if (moveX != 0 || moveY != 0)
    characterController->Move((transform.Right() * moveX + transform.Forward() * moveY) * (speed * dt));
  if (rotate != 0) transform.Rotate(engine::Vec3(0, rotate * kTurnRate * dt, 0));
  if (!isAllAttack()) anim->CrossFade(runAnim);
  // The step clip holds two footfalls and is started again when it ends.
  if (engine::AudioSource* step = audioSourceStep.Get(); step && !step->IsPlaying()) step->Play();
}

void Player::StopStepSound() {
  if (engine::AudioSource* step = audioSourceStep.Get()) step->Stop();
}

// The same sound for every hit, however hard.
void Player::Blood(float) {
  if (engine::AudioSource* hurt = audioSourceDamage.Get(); hurt && !hurt->IsPlaying()) hurt->Play();
}

void Player::CarryOutBow() {
  if (isBeginArrowAnim) {
    // A clip that ended at the start of this frame and restarts here is a
    // new shot, though no step saw it stopped.
    if (!IsClipPlaying(arrowAnim)) isFireArrow = false;
    anim->CrossFade(arrowAnim);
    isBeginArrowAnim = false;
    if (PlayerWeapon* sword = playerWeapon.Get()) sword->GameObject().SetActive(false);
    if (engine::SceneObject* back = swordBack.Get()) back->SetActive(true);
  }
  if (!IsClipPlaying(arrowAnim)) {
    isFireArrow = false;
  } else if (!isFireArrow && anim->State(arrowAnim)->NormalizedTime() >= kArrowRelease) {
    FireArrow();
    isFireArrow = true;
  }
}

void Player::CarryOutSword() {
  if (!isBeginaSwordAnim) return;
  anim->CrossFade(attackAnimA);
  if (PlayerWeapon* sword = playerWeapon.Get()) sword->GameObject().SetActive(true);
  if (engine::SceneObject* back = swordBack.Get()) back->SetActive(false);
  isBeginaSwordAnim = false;
}

void Player::Move(std::optional<engine::Vec2> localCursor) {
  moveY = localCursor ? localCursor->y : 0;
  moveX = localCursor ? localCursor->x : 0;
}

void Player::Rotate(std::optional<engine::Vec2> localCursor) { rotate = localCursor ? localCursor->x : 0; }

void Player::Fire() {
  if (!isAttack()) isBeginArrowAnim = true;
}

void Player::Attack() {
  if (!IsClipPlaying(arrowAnim)) isBeginaSwordAnim = true;
}

bool Player::isAllAttack() const { return IsClipPlaying(arrowAnim) || isAttack(); }

bool Player::isAttack() const { return IsClipPlaying(attackAnimA) || IsClipPlaying(attackAnimB); }

// Before the hero has started it has no clip player, and nothing plays.
bool Player::IsClipPlaying(const std::string& clip) const { return anim && anim->IsPlaying(clip); }


void Player::FireArrow() {
  if (Arrow* templateArrow = arrow.Get()) ShootArrow(templateArrow->GameObject());
}

}  // namespace hammerhold
