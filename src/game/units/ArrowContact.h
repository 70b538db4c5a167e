#pragma once
#include "engine/core/SceneObject.h"

namespace hammerhold {

// What becomes of an arrow's object when it strikes a unit: gone at once.
void RemoveStruckArrow(engine::SceneObject& arrow);
// When it touches ground: stopped where it is, gone 5 seconds later.
void StickArrowInGround(engine::SceneObject& arrow);

}  // namespace hammerhold
