#pragma once
// The one place the units reach up into the controller above them: the
// registry they join and search, what a death tells the game, and what the
// hero touching a recruit offers.

namespace engine {
class CharacterController;
class Collider;
}  // namespace engine

namespace hammerhold {

class CanvasUI;
class EnemyWarrior;
class IPlayer;
class MissionCube;
class Monster;
class Player;
class UnitRegistry;

// The registry of a unit's controller; null without a controller.
UnitRegistry* RegistryOf(CanvasUI* canvasUI);

// The death every combatant shares, once its own death clip plays: it leaves
// the registry, stops colliding and, all but the hero, is destroyed a few
// seconds later; then the game hears of it.
void Die(IPlayer& ally, engine::CharacterController& controller);       // a soldier or a dwarf
void Die(EnemyWarrior& orc, engine::CharacterController& controller);   // perhaps the victory
void Die(Monster& monster, engine::CharacterController& controller);
void Die(Player& hero, engine::CharacterController& controller);        // the defeat

// The hero entered (or left) a volume of one of the cube's recruits: the cube
// becomes (stops being) the current one and its stage's button shows (hides).
void RecruitTouched(MissionCube& cube, engine::Collider& other, bool entered);

}  // namespace hammerhold
