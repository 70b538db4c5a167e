#include "game/world/NavPoint.h"

#include "engine/core/FieldRegistry.h"

namespace hammerhold {

HH_REGISTER_COMPONENT(NavPoint) { t.Field("links", &NavPoint::links); }

}  // namespace hammerhold
