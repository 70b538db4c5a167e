// The main menu, the slot panel and the pause.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/HealthBar.h"
#include "engine/ui/Text.h"
#include "game/controller/CanvasUI.h"
#include "game/controller/ShowHide.h"
#include "game/data/EUnitType.h"
#include "game/data/GameData.h"
#include "game/hero/Player.h"
#include "game/ui/MenuWords.h"
#include "game/ui/PnlGameMsgManager.h"
#include "game/world/Room.h"

namespace hammerhold {

void CanvasUI::OnClickBtNew() {
  for (auto& orc : firstShipOrcs) SetActive(orc, true);
  isNewClick = true;
  SetActive(pnlSlot, true);
  SetActive(btSloat1, true);
  SetActive(btSloat2, true);
  SetActive(btSloat3, true);
  ShowSlotLabels();
}

void CanvasUI::OnClickLoad() {
  isNewClick = false;
  SetActive(pnlSlot, true);
  const auto& slots = gameData->dicSlot;
  SetActive(btSloat1, slots && slots->Contains("Slot1"));
  SetActive(btSloat2, slots && slots->Contains("Slot2"));
  SetActive(btSloat3, slots && slots->Contains("Slot3"));
  ShowSlotLabels();
}

// Each slot button says whether it holds a game, and in which room.
void CanvasUI::ShowSlotLabels() {
  const MenuWords& words = MenuWords::Local();
  const engine::Ref<engine::Button>* buttons[] = {&btSloat1, &btSloat2, &btSloat3};
  for (int i = 0; i < 3; ++i) {
    engine::Button* button = buttons[i]->Get();
    auto* label = button ? button->GameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!label) continue;
    const Slot* slot = gameData->dicSlot ? gameData->dicSlot->Find("Slot" + std::to_string(i + 1)) : nullptr;
    // A slot naming no room is restored in the main room.
    static const std::string mainRoom = "RoomMain";
    const std::string* room = !slot ? nullptr : slot->roomName ? &*slot->roomName : &mainRoom;
    label->text = words.SlotCaption(i + 1, room);
  }
}

void CanvasUI::OnClickSlotBack() {
  SetActive(pnlSlot, false);
  // New showed the orcs aboard for the intro; no intro follows.
  if (!cam1Amin)
    for (auto& orc : firstShipOrcs) SetActive(orc, false);
}

void CanvasUI::OnClickQuit() { GetEngine().RequestQuit(); }

void CanvasUI::OnClickSlot1() { OnClickSlot("Slot1"); }
void CanvasUI::OnClickSlot2() { OnClickSlot("Slot2"); }
void CanvasUI::OnClickSlot3() { OnClickSlot("Slot3"); }

void CanvasUI::OnClickSlot(const std::string& slotName) {
  GetEngine().time.SetTimeScale(1);
  ClearAllUnits();
  // A question still open belongs to the game left; its answer would act on this one.
  if (pnlGameMsgManager) pnlGameMsgManager->Close();
  activeSlot = slotName;
  RestoreGivenUpSlot();
  if (!isNewClick) {
    LoadFromSlot();
    return;
  }
  GiveUpSlot(slotName);
  StartNew();
}

void CanvasUI::GiveUpSlot(const std::string& slotName) {
  Slot* old = gameData->dicSlot ? gameData->dicSlot->Find(slotName) : nullptr;
  if (!old) return;
  givenUpSlotName_ = slotName;
  givenUpSlot_ = std::make_unique<Slot>(std::move(*old));
  gameData->dicSlot->Remove(slotName);  // gone from the menu; the file keeps it
}

// The new game was left before it saved anything: its slot keeps the old game.
void CanvasUI::RestoreGivenUpSlot() {
  if (!givenUpSlot_) return;
  gameData->dicSlot->Add(givenUpSlotName_, std::move(*givenUpSlot_));
  givenUpSlot_.reset();
}

void CanvasUI::StartNew() {
  isStartWar = false;
  SetActive(lblResult, false);
  SetActive(pnlMain, false);
  SetActive(pnlSlot, false);
  SetActive(rain_Audio, true);
  SetActive(thunder_And_Lightning, true);
  Initiliazie1();
}

void CanvasUI::Initiliazie1() {
  // A new game begins in the main room, whichever room was played last.
  if (activeRoom && activeRoom != roomMain) activeRoom->GameObject().SetActive(false);
  activeRoom = roomMain;
  SetActive(roomMain, true);
  SetActive(pnlJoystick, false);
  engine::SceneObject& hero = GetEngine().Instantiate(playerAllUnit->GameObject());
  hero.GetTransform().SetPosition(mainSphere->GetTransform().Position());
  hero.GetTransform().SetRotation(mainSphere->GetTransform().Rotation());
  hero.SetActive(true);
  player = hero.GetComponent<Player>();
  // The bar still shows the previous game's hero.
  if (playerHealthBar) playerHealthBar->UpdateBar(player->energy, 100);
  SetActive(ships, true);
  SetActive(enemiesWait, true);
  // A flight that already played stays current at its end: rest first, so
  // that it starts again.
  animator->Play("menu");
  animator->Play("cam1");
  SetActive(myPlayersWait, true);
  cam1Amin = true;
}

void CanvasUI::LoadFromSlot() {
  isStartWar = false;
  SetActive(lblResult, false);
  SetActive(pnlMain, false);
  SetActive(pnlSlot, false);
  // The Load panel offers only slots that exist.
  Slot& slot = *gameData->dicSlot->Find(*activeSlot);
  Room* room = nullptr;
  for (auto& r : listRoom)
    if (r && slot.roomName && r->GameObject().Name() == *slot.roomName) {
      room = r.Get();
      break;
    }
  if (!room) {
    // A slot naming a room this scene lacks would leave the hero nowhere; the
    // next save names the room the hero is really in.
    engine::Log::Warning("slot " + *activeSlot + " names no room of the scene; starting in the main room");
    room = roomMain.Get();
    slot.roomName = room->GameObject().Name();
  }
  // A loaded game is played at once: nothing of the intro or of the room
  // played before may stay.
  cam1Amin = false;
  for (auto& orc : firstShipOrcs) SetActive(orc, false);
  SetActive(ships, false);
  SetActive(enemiesWait, false);
  SetActive(myPlayersWait, false);
  if (activeRoom && activeRoom.Get() != room) activeRoom->GameObject().SetActive(false);
  activeRoom = room;
  LoadRoom(slot, room);
  UnitData hero;
  if (slot.playerData) {
    hero = *slot.playerData;
  } else {
    engine::Log::Warning("slot " + *activeSlot + " holds no hero; the hero starts at the start point");
    const engine::Transform& start = mainSphere->GetTransform();
    const engine::Vec3 p = start.Position();
    const engine::Quat q = start.Rotation();
    hero.x = p.x, hero.y = p.y, hero.z = p.z;
    hero.rx = q.x, hero.ry = q.y, hero.rz = q.z, hero.rw = q.w;
    hero.unitType = static_cast<int32_t>(EUnitType::Player);
  }
  CreateUnitData(hero);
  SetRoomCam(room);
  SetActive(cameraMain, false);
  SetActive(pnlJoystick, true);
}

void CanvasUI::OnClickHome() {
  LoadBtLoad();
  SetActive(thunder_And_Lightning, false);
  SetActive(rain_Audio, false);
  SetActive(btContinue, true);
  SetActive(pnlMain, true);
  GetEngine().time.SetTimeScale(0);
  ShowIntersitial("home", 2);
}

void CanvasUI::OnClickContinue() {
  SetActive(pnlMain, false);
  GetEngine().time.SetTimeScale(1);
}

}  // namespace hammerhold
