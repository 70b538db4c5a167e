/*
 * Shows a message with up to two answer buttons and acts on the one pressed. Show stores a
 * parameter for each button, and the click listeners added by Initialize pass the stored one to
 * Press. Initialize must therefore run before Show, which reads the canvas it keeps.
 */
#include "game/ui/PnlGameMsgManager.h"

#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"
#include "game/ui/LanguageManager.h"

namespace hammerhold {

// The listeners capture this panel, so it must still exist when a button is clicked. Each further
// call would add another pair.
void PnlGameMsgManager::Initialize(CanvasUI& canvasUI) {
  canvasUI_ = &canvasUI;
  canvasUI.btOK->onClick.AddListener([this] { OnClickOK(); });
  canvasUI.btNO->onClick.AddListener([this] { OnClickNO(); });
}

void PnlGameMsgManager::Show(const std::string& message, std::optional<ShowParameter> showParameterOk,
                             std::optional<ShowParameter> showParameterNo) {
  CanvasUI& ui = *canvasUI_;
  auto showButton = [&](engine::Button& button, engine::Text& label, const std::optional<ShowParameter>& p) {
    button.GameObject().SetActive(p.has_value());
    if (p) label.text = ui.LManager()->GetWordFromType(p->wordType);
  };
  // The buttons are set up before the parameters are moved into the members, since a moved-from
  // parameter may have lost its content.
  showButton(*ui.btOK, *lblOK, showParameterOk);
  showButton(*ui.btNO, *lblNO, showParameterNo);
  showParameterOk_ = std::move(showParameterOk);
  showParameterNo_ = std::move(showParameterNo);
  lblGameMessage->text = message;
  GameObject().SetActive(true);
}

void PnlGameMsgManager::Close() {
  GameObject().SetActive(false);
  showParameterOk_.reset();
  showParameterNo_.reset();
}

void PnlGameMsgManager::OnClickOK() { Press(showParameterOk_); }

void PnlGameMsgManager::OnClickNO() { Press(showParameterNo_); }

// The panel is hidden before the action runs, so an action that calls Show leaves the new message
// visible. Without a living hero or a target object the move is skipped, but the action still
// runs.
void PnlGameMsgManager::Press(const std::optional<ShowParameter>& parameter) {
  if (!parameter) return;
  // Copied first: the action may open the panel again, replacing it.
  const ShowParameter pressed = *parameter;
  if (Player* hero = canvasUI_->player.Get(); hero && pressed.gameObject) {
    engine::Transform& place = pressed.gameObject->GetTransform();
    hero->GetTransform().SetPosition(place.Position());
    hero->GetTransform().SetRotation(place.Rotation());
  }
  GameObject().SetActive(false);
  if (pressed.action) pressed.action();
}

void PnlGameMsgManager::Describe(engine::TypeBuilder<PnlGameMsgManager>& t) {
  t.Field("lblGameMessage", &PnlGameMsgManager::lblGameMessage);
  t.Field("lblOK", &PnlGameMsgManager::lblOK);
  t.Field("lblNO", &PnlGameMsgManager::lblNO);
}

}  // namespace hammerhold
