/*
 * A marker component with no fields to register.
 */
#include "game/units/TerrainT.h"

#include "engine/core/FieldRegistry.h"

namespace hammerhold {

void TerrainT::Describe(engine::TypeBuilder<TerrainT>&) {}

}  // namespace hammerhold
