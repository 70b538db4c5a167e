#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/units/Monster.h"

namespace hammerhold {

// A monster's claw: hurts the hero and soldiers (not dwarves) while the
// monster lives.
class MonsterArm : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<MonsterArm>& t);
  engine::Ref<Monster> monster;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace hammerhold
