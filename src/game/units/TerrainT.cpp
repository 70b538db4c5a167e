#include "game/units/TerrainT.h"

#include "engine/core/FieldRegistry.h"

namespace hammerhold {

HH_REGISTER_COMPONENT(TerrainT) {}

}  // namespace hammerhold
