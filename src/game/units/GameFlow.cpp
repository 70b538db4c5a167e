#include "engine/ui/Button.h"
#include "game/units/GameFlow.h"

#include "engine/physics/Collider.h"
#include "game/controller/CanvasUI.h"
#include "game/controller/ShowHide.h"
#include "game/hero/Player.h"
#include "game/world/MissionCube.h"

namespace hammerhold {

UnitRegistry* RegistryOf(CanvasUI* canvasUI) { return canvasUI; }

void RecruitTouched(MissionCube& cube, engine::Collider& other, bool entered) {
  CanvasUI* ui = cube.canvasUI.Get();
  if (!ui || !other.GameObject().GetComponent<Player>()) return;
  ui->MissionCubeInfo(entered ? &cube : nullptr);
  // The stage at this moment decides, so a leave after Hand hides Give.
  if (cube.cubeMissionLevel == ECubeMissionLevel::Default) SetActive(ui->btTalk, entered);
  else if (cube.cubeMissionLevel == ECubeMissionLevel::ONPlayer) SetActive(ui->btGive, entered);
}

}  // namespace hammerhold
