/*
 * Turns the hero's entry into the trigger volume into a yes-or-no question, where only Yes carries
 * an action, the start of the war.
 */
#include "game/world/Gate.h"

#include "engine/core/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/PnlGameMsgManager.h"

namespace hammerhold {

void Gate::Describe(engine::TypeBuilder<Gate>& t) { t.Field("canvasUI", &Gate::canvasUI); }

void Gate::OnTriggerEnter(engine::Collider& other) {
  CanvasUI* ui = canvasUI.Get();
  Player* hero = other.GameObject().GetComponent<Player>();
  if (!ui || !hero) return;
  // The callback keeps the bare controller pointer, so the controller must outlive the open
  // question.
  ui->pnlGameMsgManager->Show(ui->LManager()->STARTWAR,
                              ShowParameter{ui->sphereWarPlane, [ui] { ui->CreateWar(); }, EWordType::YES},
                              ShowParameter{&hero->GameObject(), nullptr, EWordType::NO});
}

}  // namespace hammerhold
