#pragma once
#include "engine/core/SceneObject.h"

namespace hammerhold {

// Releases a copy of an arrow template at the scene root, where the template
// is, flying along its local -x at 30 units a second; gone after 10 seconds
// if it hits nothing.
void ShootArrow(const engine::SceneObject& arrowTemplate);

}  // namespace hammerhold
