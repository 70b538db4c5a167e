// The end of the intro flight and its question, the war, and its two endings.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/controller/CanvasUI.h"
#include "game/controller/ShowHide.h"
#include "game/data/GameData.h"
#include "game/hero/Player.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/PnlGameMsgManager.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/Monster.h"
#include "game/units/MyPlayer.h"
#include "game/world/ECubeMissionLevel.h"

namespace hammerhold {
namespace {
constexpr float kSpread = 3;  // recruits stand within this of their spawn point on x and on z
}  // namespace

void CanvasUI::FixedUpdate() {
  if (!cam1Amin || !animator) return;
  if (animator->CurrentState().normalizedTime < 1.0) return;  // still flying
  SetActive(cameraMain, false);
  SetActive(pnlJoystick, true);
  cam1Amin = false;
  if (player) SetActive(player->cameraMain, true);
  for (auto& orc : firstShipOrcs) SetActive(orc, false);
  pnlGameMsgManager->Show(languageManager->OrcsComing,
                          ShowParameter{sphereWarPlane, [this] { OnOrcsComingYes(); }, EWordType::YES},
                          ShowParameter{sphereCastlePlane, [this] { OnOrcsComingNo(); }, EWordType::NO});
}

void CanvasUI::OnOrcsComingYes() { CreateWar(); }

void CanvasUI::OnOrcsComingNo() {
  SetActive(ships, false);
  SetActive(enemiesWait, false);
  SetActive(myPlayersWait, false);
  if (monsters) InstantiateChild<Monster>(*monsters);
  CreateUnitsForMissionCube("RoomMain");
}

void CanvasUI::CreateWar() {
  SetActive(enemiesWait, false);
  if (enemies) InstantiateChild<EnemyWarrior>(*enemies);
  SetActive(myPlayersWait, false);
  if (myPaylers) InstantiateChild<MyPlayer>(*myPaylers);
  const Slot* slot = gameData->dicSlot && activeSlot ? gameData->dicSlot->Find(*activeSlot) : nullptr;
  if (slot && slot->dicMissionCubeData && !listRandomSphere.empty()) {
    engine::Engine& engine = GetEngine();
    for (const auto& entry : *slot->dicMissionCubeData) {
      const MissionCubeData& cube = entry.value;
      if (cube.cubeMissionLevel != static_cast<int32_t>(ECubeMissionLevel::ONSupportUnit)) continue;
      for (int32_t i = 0; i < cube.count; ++i) {
        UnitData recruit;
        recruit.unitType = cube.unitType;
        recruit.orginalType = cube.orginalType;
        // Index first, then the x offset, then the z offset.
        const int at = engine.random.Range(0, static_cast<int>(listRandomSphere.size()));
        const engine::SceneObject* spawn = listRandomSphere[at].Get();
        if (!spawn) continue;
        const engine::Vec3 p = spawn->GetTransform().Position();
        recruit.x = p.x + engine.random.Range(-kSpread, kSpread);
        recruit.y = p.y;
        recruit.z = p.z + engine.random.Range(-kSpread, kSpread);
        CreateUnitData(recruit);
      }
    }
  }
  isStartWar = true;
}

void CanvasUI::WinControl() {
  if (!isStartWar || listEnemyWarrior.Count() > 0) return;
  ShowResult(&LanguageManager::Victory, engine::Color(0, 0, 1, 1));
}

void CanvasUI::Lost() {
  ShowResult(&LanguageManager::Lost, engine::Color(1, 0, 0, 1));
  ShowIntersitial("lost", 1);
}

// The word is looked up only once there is a label and a word table to show it
// with: a canvas that never started has neither.
void CanvasUI::ShowResult(std::string LanguageManager::*word, const engine::Color& color) {
  if (!lblResult || !languageManager) return;
  lblResult->text = languageManager.get()->*word;
  lblResult->color = color;
  lblResult->GameObject().SetActive(true);
}

}  // namespace hammerhold
