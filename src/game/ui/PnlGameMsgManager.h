#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ui/ShowParameter.h"

namespace hammerhold {

class CanvasUI;

// The yes/no message panel. Its buttons are the controller's btOK and btNO;
// a press moves the hero to the button's place, closes the panel, then runs
// the button's action. It never pauses the game.
class PnlGameMsgManager : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PnlGameMsgManager>& t);
  engine::Ref<engine::Text> lblGameMessage;
  engine::Ref<engine::Text> lblOK;
  engine::Ref<engine::Text> lblNO;

  void Initialize(CanvasUI& canvasUI);
  // Either parameter may be absent: its button is hidden.
  void Show(const std::string& message, std::optional<ShowParameter> showParameterOk,
            std::optional<ShowParameter> showParameterNo);
  // Closes the panel and forgets its buttons: a question of a game left
  // behind must not be answered in the next one.
  void Close();

 private:
  void OnClickOK();
  void OnClickNO();
  void Press(const std::optional<ShowParameter>& parameter);

  engine::Ref<CanvasUI> canvasUI_;
  std::optional<ShowParameter> showParameterOk_;
  std::optional<ShowParameter> showParameterNo_;
};

}  // namespace hammerhold
