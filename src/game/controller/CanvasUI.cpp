/*
 * Sets the controller up when it starts and gives its menu, room and mission code access to the
 * saved game. Start picks the main room, wires the two touch buttons and then reads the save file
 * into gameData. From then on the other methods change gameData in memory, reaching the played
 * slot through GetSlot, and Save writes it out whole.
 */
#include "game/controller/CanvasUI.h"

#include <chrono>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/registry/Targets.h"
#include "game/data/AdsData.h"
#include "game/data/GameData.h"
#include "game/data/SaveFiles.h"
#include "game/hero/Player.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/PnlGameMsgManager.h"
#include "game/world/Room.h"

namespace hammerhold {

CanvasUI::CanvasUI()
    : random(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())),
      gameData(std::make_unique<GameData>()),
      adsData(std::make_unique<AdsData>()) {}

CanvasUI::~CanvasUI() = default;

void CanvasUI::Start() {
  activeRoom = roomMain;
  animator = cameraMain->GameObject().GetComponent<engine::Animator>();
  languageManager = LanguageManager::CreateLocal(*this);
  pnlGameMsgManager->Initialize(*this);
  btArrow->onClick.AddListener([this] { OnClickArrow(); });
  btSword->onClick.AddListener([this] { OnClickSowrd(); });
  if (!saveFiles) saveFiles = std::make_unique<SaveFiles>(GetEngine().Settings().dataFolder);
  // LoadBtLoad looks at the slots that Load has just read, so it has to come after it.
  Load();
  RestoreAds();
  LoadBtLoad();
}

// Relies on Start having made saveFiles; Save makes its own when there is none.
void CanvasUI::Load() { saveFiles->Load(*gameData); }

void CanvasUI::Save() {
  if (!saveFiles) saveFiles = std::make_unique<SaveFiles>(GetEngine().Settings().dataFolder);
  saveFiles->Save(*gameData);
}

void CanvasUI::LoadBtLoad() {
  const auto& slots = gameData->dicSlot;
  const bool any = slots && (slots->Contains("Slot1") || slots->Contains("Slot2") || slots->Contains("Slot3"));
  btLoad->GameObject().SetActive(any);
}

// activeSlot must hold a name before this is called. A slot missing from the table is added empty,
// so asking for it is enough to create it.
Slot& CanvasUI::GetSlot() {
  auto& slots = gameData->dicSlot;
  if (!slots) slots.emplace();
  if (Slot* slot = slots->Find(*activeSlot)) return *slot;
  // The new game's first save: the game given up for it is gone for good.
  if (givenUpSlot_ && givenUpSlotName_ == *activeSlot) givenUpSlot_.reset();
  slots->Add(*activeSlot, Slot{});
  return *slots->Find(*activeSlot);
}

}  // namespace hammerhold
