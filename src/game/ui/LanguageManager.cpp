#include "game/ui/LanguageManager.h"

#include "engine/core/Platform.h"

namespace hammerhold {

std::unique_ptr<LanguageManager> LanguageManager::CreateLocalLanguage() {
  if (engine::CurrentSystemLanguage() == engine::SystemLanguage::Turkish) return std::make_unique<TurkishL>();
  return std::make_unique<EnglishL>();
}

std::unique_ptr<LanguageManager> LanguageManager::CreateLocal() { return CreateLocalLanguage(); }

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
