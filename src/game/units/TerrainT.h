#pragma once
#include "engine/core/Component.h"

namespace hammerhold {

// Marks ground: arrows that touch it stop and lie there for a while.
class TerrainT : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TerrainT>& t);
};

}  // namespace hammerhold
