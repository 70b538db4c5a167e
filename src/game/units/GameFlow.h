#pragma once
// The one place the units reach up into the controller above them: the
// registry they join and search, what a death tells the game, and what the
// hero touching a recruit offers.

namespace engine {
class Collider;
}

namespace hammerhold {

class CanvasUI;
class MissionCube;
class UnitRegistry;

// The registry of a unit's controller; null without a controller.
UnitRegistry* RegistryOf(CanvasUI* canvasUI);

// The hero entered (or left) a volume of one of the cube's recruits: the cube
// becomes (stops being) the current one and its stage's button shows (hides).
void RecruitTouched(MissionCube& cube, engine::Collider& other, bool entered);

}  // namespace hammerhold
