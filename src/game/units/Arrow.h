#pragma once
#include "engine/core/Component.h"

namespace hammerhold {

// The hero's arrow: 50 to 101 to an orc or a monster, then gone; passes
// through allies; stops in the ground.
class Arrow : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Arrow>& t);
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool spent_ = false;  // it has struck a unit and hurts nobody else
};

}  // namespace hammerhold
