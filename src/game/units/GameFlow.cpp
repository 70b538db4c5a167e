#include "engine/ui/Button.h"
#include "game/units/GameFlow.h"

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/controller/CanvasUI.h"
#include "game/controller/ShowHide.h"
#include "game/hero/Player.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"
#include "game/world/MissionCube.h"

namespace hammerhold {

UnitRegistry* RegistryOf(CanvasUI* canvasUI) { return canvasUI; }

namespace {
constexpr float kAllyDestroyDelay = 5;
constexpr float kOrcDestroyDelay = 3;
constexpr float kMonsterDestroyDelay = 5;

// Out of play: no more collisions, and the body goes after `delay` (never, if negative).
void Leave(engine::Component& unit, engine::CharacterController& controller, float delay) {
  controller.SetEnabled(false);
  if (delay >= 0) unit.GetEngine().Destroy(&unit.GameObject(), delay);
}
}  // namespace

void Die(IPlayer& ally, engine::CharacterController& controller) {
  if (CanvasUI* ui = ally.canvasUI.Get()) ui->RemoveFromPlayerList(&ally);
  Leave(ally, controller, kAllyDestroyDelay);
}

void Die(EnemyWarrior& orc, engine::CharacterController& controller) {
  CanvasUI* ui = orc.canvasUI.Get();
  if (ui) ui->RemoveFromEnemyList(&orc);
  Leave(orc, controller, kOrcDestroyDelay);
  if (ui) ui->WinControl();  // after it left the list: it may have been the last
}

void Die(Monster& monster, engine::CharacterController& controller) {
  if (CanvasUI* ui = monster.canvasUI.Get()) ui->RemoveFromMonsterList(&monster);
  Leave(monster, controller, kMonsterDestroyDelay);
}

void Die(Player& hero, engine::CharacterController& controller) {
  CanvasUI* ui = hero.canvasUI.Get();
  if (ui) ui->RemoveFromPlayerList(&hero);
  Leave(hero, controller, -1);  // the fallen hero stays in sight
  if (ui) ui->Lost();
}

void RecruitTouched(MissionCube& cube, engine::Collider& other, bool entered) {
  CanvasUI* ui = cube.canvasUI.Get();
  if (!ui || !other.GameObject().GetComponent<Player>()) return;
  ui->MissionCubeInfo(entered ? &cube : nullptr);
  // The stage at this moment decides, so a leave after Hand hides Give.
  if (cube.cubeMissionLevel == ECubeMissionLevel::Default) SetActive(ui->btTalk, entered);
  else if (cube.cubeMissionLevel == ECubeMissionLevel::ONPlayer) SetActive(ui->btGive, entered);
}

}  // namespace hammerhold
