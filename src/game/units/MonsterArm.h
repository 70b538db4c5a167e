#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/units/Monster.h"

namespace hammerhold {

// A monster's claw: hurts the hero and soldiers (not dwarves) while the
// monster lives, once in each of its attacks. The attack clip thrusts it out
// of the monster's body and back; at rest it stays where no body can be.
class MonsterArm : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<MonsterArm>& t);
  engine::Ref<Monster> monster;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  int struckIn_ = 0;  // the owner's attack this claw last struck in
};

}  // namespace hammerhold
