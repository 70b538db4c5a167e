#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/units/BasePlayer.h"

namespace hammerhold {

// Sword of the hero or a soldier: hurts orcs and monsters by the owner's
// power on every entry, but only while the owner lives.
class PlayerWeapon : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PlayerWeapon>& t);
  engine::Ref<BasePlayer> basePlayer;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace hammerhold
