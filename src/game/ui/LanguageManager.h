#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/ui/EWordType.h"

namespace hammerhold {

class CanvasUI;

// The word table: every text the game's code puts on screen. The whole
// table is one language, chosen from the system language when it is made.
class LanguageManager {
 public:
  virtual ~LanguageManager() = default;

  std::string OrcsComing;
  std::string YES;
  std::string OK;
  std::string NO;
  std::string NOWAY;
  std::string Dwarf1Misson;
  std::string WEILJOINARMY;
  std::string STARTWAR;
  std::string MissionHuman;
  std::string MissionElf;
  std::string Victory;
  std::string Lost;
  std::string Loading;

  // A table for the system language, without a controller.
  static std::unique_ptr<LanguageManager> CreateLocal();
  // The same, then captions the controller's two panel buttons.
  static std::unique_ptr<LanguageManager> CreateLocal(CanvasUI& canvasUI);

  std::string GetWordFromType(EWordType eWord) const;
  std::string GetWordFromType(int eWord) const { return GetWordFromType(static_cast<EWordType>(eWord)); }

  CanvasUI* Controller() const { return canvasUI_.Get(); }

 private:
  static std::unique_ptr<LanguageManager> CreateLocalLanguage();
  void Initialize(CanvasUI& canvasUI);

  engine::Ref<CanvasUI> canvasUI_;
};

class EnglishL : public LanguageManager {
 public:
  EnglishL();
};

class TurkishL : public LanguageManager {
 public:
  TurkishL();
};

}  // namespace hammerhold
