#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/units/Dwarf.h"

namespace hammerhold {

// A dwarf's axe: hurts monsters and orcs by the owner's power, even after
// the dwarf has fallen, until its object is gone.
class DwarfWeapon : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DwarfWeapon>& t);
  engine::Ref<Dwarf> dwarf;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace hammerhold
