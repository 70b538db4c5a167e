#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace hammerhold {

class MissionCube;

// A mission's item (a hammer): spins in place, and offers the Hand button
// while the hero touches it.
class MissionObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<MissionObject>& t);
  engine::Ref<MissionCube> missionCube;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace hammerhold
