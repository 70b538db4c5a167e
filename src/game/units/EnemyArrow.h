#pragma once
#include "engine/core/Component.h"

namespace hammerhold {

// An archer's arrow: 10 to the hero or a soldier, 30 to a monster, then
// gone; passes through dwarves and orcs; stops in the ground.
class EnemyArrow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EnemyArrow>& t);
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool spent_ = false;  // it has struck a unit and hurts nobody else
};

}  // namespace hammerhold
