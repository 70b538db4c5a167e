// Mission cubes: their recruits, their records in the slot, and the Talk,
// Hand and Give buttons.
#include "engine/ui/Button.h"
#include "game/controller/CanvasUI.h"
#include "game/controller/ShowHide.h"
#include "game/data/GameData.h"
#include "game/hero/Player.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/PnlGameMsgManager.h"
#include "game/world/MissionCube.h"
#include "game/world/Room.h"

namespace hammerhold {

MissionCube* CanvasUI::MissionCubeInfo() const { return missionCubeInfo_.Get(); }
void CanvasUI::MissionCubeInfo(MissionCube* missionCube) { missionCubeInfo_ = missionCube; }

// Since the old recruits go first, calling this twice for one room replaces them instead of
// doubling them.
void CanvasUI::CreateUnitsForMissionCube(const std::string& roomName) {
  for (auto& cube : listMissionCube)
    if (cube) cube->DeleteUnits();
  for (auto& cube : listMissionCube)
    if (cube && cube->InRoom(roomName)) cube->CreateUnits();
}

// The record is stored under the cube's object name, the same key LoadRoom looks up, so cubes need
// distinct names.
void CanvasUI::SaveMissionCube(Slot& slot, MissionCube& missionCube) {
  MissionCubeData record;
  // Two recruits in this list give a count of 2. LoadRoom copies that back into the cube, and
  // CreateWar spawns that many for a cube at the support stage.
  record.listMissionCubeUnitData = missionCube.GetListMissionCubeUnitData();
  record.count = record.listMissionCubeUnitData->Count();  // the living recruits, not the cube's count
  record.cubeMissionLevel = static_cast<int32_t>(missionCube.cubeMissionLevel);
  record.unitType = static_cast<int32_t>(missionCube.unitType);
  // CreateUnitData chooses the soldier's template by this number; for other unit types it keeps
  // its default.
  if (missionCube.unitType == EUnitType::MyPlayer) record.orginalType = static_cast<int32_t>(missionCube.playerType);
  if (!slot.dicMissionCubeData) slot.dicMissionCubeData.emplace();
  slot.dicMissionCubeData->Set(missionCube.GameObject().Name(), std::move(record));
}

// The argument is not used: whichever cube asks, the whole active room is recorded. Passing false
// to SaveRoomData keeps the units alive, as play goes on. LoadFromSlot later finds the room by the
// name stored here.
void CanvasUI::SaveMissionCubeFromMissionCube(MissionCube*) {
  Slot& slot = GetSlot();
  const std::string roomName = activeRoom ? activeRoom->GameObject().Name() : std::string();
  SaveRoomData(slot, roomName, false);  // also the hero and the room's cubes
  slot.roomName = roomName;
  Save();
}

namespace {
// A panel button that only closes the panel, leaving the hero where it is.
ShowParameter Close(CanvasUI& ui, EWordType word) {
  // With no hero, gameObject keeps its default.
  ShowParameter p;
  if (Player* hero = ui.player.Get()) p.gameObject = &hero->GameObject();
  p.wordType = word;
  return p;
}
}  // namespace

void CanvasUI::OnClickTalk() {
  MissionCube* cube = MissionCubeInfo();
  if (!cube) return;
  pnlGameMsgManager->Show(languageManager->GetWordFromType(cube->defaultWordType), Close(*this, cube->wordTypeOK),
                          Close(*this, cube->wordTypeNO));
}

void CanvasUI::OnClickHand() {
  MissionCube* cube = MissionCubeInfo();
  if (!cube) return;
  cube->OnHandClick();
  SetActive(btHand, false);
}

// The hero's item is handed over first, then the panel opens with one button, unlike the two of
// OnClickTalk.
void CanvasUI::OnClickGive() {
  MissionCube* cube = MissionCubeInfo();
  if (!cube) return;
  cube->OnHandGive();
  SetActive(btGive, false);
  pnlGameMsgManager->Show(languageManager->GetWordFromType(cube->wordTypeMissionCompleted),
                          Close(*this, cube->wordTypeOK), std::nullopt);
}

}  // namespace hammerhold
