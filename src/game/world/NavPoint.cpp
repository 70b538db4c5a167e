/*
 * Registers the waypoint's links with the type builder by name.
 */
#include "game/world/NavPoint.h"

#include "engine/core/FieldRegistry.h"

namespace hammerhold {

void NavPoint::Describe(engine::TypeBuilder<NavPoint>& t) { t.Field("links", &NavPoint::links); }

}  // namespace hammerhold
