#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/units/EnemyWarrior.h"

namespace hammerhold {

// An orc's blade: hurts any allied unit, dwarves included.
class EnemyWeapon : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EnemyWeapon>& t);
  engine::Ref<EnemyWarrior> enemyWarrior;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace hammerhold
