/*
 * Turns touches on an area into the hero's walking input. Press and drag share one path: the touch
 * is normalised against the area's rectangle and stored on the hero, whose next physics step walks
 * by it.
 */
#include "game/hero/PlayerMove.h"

#include "engine/core/FieldRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"
#include "game/hero/TouchValue.h"

namespace hammerhold {

void PlayerMove::Describe(engine::TypeBuilder<PlayerMove>& t) { t.Field("canvasUI", &PlayerMove::canvasUI); }

namespace {
Player* Hero(const PlayerMove& area) { return area.canvasUI ? area.canvasUI->player.Get() : nullptr; }
}  // namespace

void PlayerMove::OnPointerDown(const engine::PointerEventData& eventData) { Move(eventData); }
void PlayerMove::OnDrag(const engine::PointerEventData& eventData) { Move(eventData); }

// The hero keeps the last input until it is replaced, so without this he would walk on after the
// finger lifts; nullopt zeroes both axes.
void PlayerMove::OnPointerUp(const engine::PointerEventData&) {
  if (Player* hero = Hero(*this)) hero->Move(std::nullopt);
}

void PlayerMove::Move(const engine::PointerEventData& eventData) {
  auto* rect = GameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const std::optional<TouchValue> touch = NormaliseTouch(*rect, eventData.position);
  if (!touch) return;
  if (Player* hero = Hero(*this)) hero->Move(touch->value);
}

}  // namespace hammerhold
