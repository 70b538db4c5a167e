/*
 * Picks one of two word tables by the system language and looks words up in it by key. Both
 * factories choose through the same function; the one given a canvas also captions its two buttons
 * before the table is handed out. Turkish gets its own table and any other language gets English.
 */
#include "game/ui/LanguageManager.h"

#include <stdexcept>

#include "engine/core/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/controller/CanvasUI.h"

namespace hammerhold {

std::unique_ptr<LanguageManager> LanguageManager::CreateLocalLanguage() {
  if (engine::CurrentSystemLanguage() == engine::SystemLanguage::Turkish) return std::make_unique<TurkishL>();
  return std::make_unique<EnglishL>();
}

std::unique_ptr<LanguageManager> LanguageManager::CreateLocal() { return CreateLocalLanguage(); }

std::unique_ptr<LanguageManager> LanguageManager::CreateLocal(CanvasUI& canvasUI) {
  auto table = CreateLocalLanguage();
  table->Initialize(canvasUI);
  return table;
}

// Both labels are looked up before either is written, so a throw leaves the captions as they were.
// The OK button starts with the word YES, not OK.
void LanguageManager::Initialize(CanvasUI& canvasUI) {
  canvasUI_ = &canvasUI;
  engine::Text* no = canvasUI.btNO->GameObject().GetComponentInChildren<engine::Text>(true);
  engine::Text* ok = canvasUI.btOK->GameObject().GetComponentInChildren<engine::Text>(true);
  // A scene without the labels is broken; say so rather than crash.
  if (!no || !ok) throw std::logic_error("the panel buttons btOK and btNO need a text label among their children");
  no->text = NO;
  ok->text = YES;
}

// Default, or a number cast to a key outside the enum, gives an empty text.
std::string LanguageManager::GetWordFromType(EWordType eWord) const {
  switch (eWord) {
    case EWordType::Drawf1Mission: return Dwarf1Misson;
    case EWordType::NO: return NO;
    case EWordType::NOWAY: return NOWAY;
    case EWordType::OK: return OK;
    case EWordType::YES: return YES;
    case EWordType::WEILJOINARMY: return WEILJOINARMY;
    case EWordType::MissionElf: return MissionElf;
    case EWordType::MissionHuman: return MissionHuman;
    case EWordType::Default: break;
  }
  return "";
}

}  // namespace hammerhold
