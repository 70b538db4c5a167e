#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/units/BasePlayer.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace hammerhold {

class Arrow;
class PlayerWeapon;

// The hero. The controls only set requests (moveX, moveY, rotate and the
// two begin flags); the next physics step carries them out.
class Player : public BasePlayer {
 public:
  static void Describe(engine::TypeBuilder<Player>& t);
  float speed = 20;  // at full input; the controls deliver at most 0.25
  engine::Ref<engine::SceneObject> leftHand;
  engine::Ref<engine::Camera> cameraMain;
  engine::Ref<engine::Camera> cameraMain2;
  // Arrow template at the bow, its local -x along the flight.
  engine::Ref<Arrow> arrow;
  engine::Ref<PlayerWeapon> playerWeapon;  // sword in hand; its object is active while held
  engine::Ref<engine::SceneObject> swordBack;
  bool isFireArrow = false;  // this bow shot's arrow has left
  engine::Ref<engine::AudioSource> audioSourceStep;  // played while moving or turning
  engine::Ref<engine::AudioSource> audioSourceDamage;  // hurt
  float moveY = 0;   // forward positive
  float moveX = 0;   // right positive
  float rotate = 0;  // right positive
  bool isBeginArrowAnim = false;
  bool isBeginaSwordAnim = false;

  void Start() override;
  void FixedUpdate() override;
  Record RecordAs() const override { return Record::Apart; }

  void Move(std::optional<engine::Vec2> localCursor);
  void Rotate(std::optional<engine::Vec2> localCursor);
  void Fire();
  void Attack();
  bool isAllAttack() const;
  bool isAttack() const;
  // Hurt feedback; a hit while the hurt sound plays does not restart it.
  void Blood(float damage);
  void FireArrow();

 private:
  void ApplyDamage();
  void Die();
  void Walk(float dt);
  void CarryOutBow();
  void CarryOutSword();
  bool IsClipPlaying(const std::string& clip) const;
  void StopStepSound();
};

}  // namespace hammerhold
