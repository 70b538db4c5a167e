/*
 * Turns drags on the stick into the hero's turning input. Each drag is normalised against the
 * stick's rectangle, then moves the knob and sets the hero's turn; release puts the knob back and
 * ends the turn. A missing knob or hero skips only its own part.
 */
#include "game/hero/JosytickUI.h"

#include "engine/core/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"
#include "game/hero/TouchValue.h"

namespace hammerhold {

void JosytickUI::Describe(engine::TypeBuilder<JosytickUI>& t) {
  t.Field("imgMove", &JosytickUI::imgMove).Field("canvasUI", &JosytickUI::canvasUI);
}

namespace {

engine::RectTransform* Knob(const JosytickUI& stick) {
  engine::Image* knob = stick.imgMove.Get();
  return knob ? knob->GameObject().GetComponent<engine::RectTransform>() : nullptr;
}

Player* Hero(const JosytickUI& stick) { return stick.canvasUI ? stick.canvasUI->player.Get() : nullptr; }

}  // namespace

void JosytickUI::Start() {
  // OnPointerUp returns the knob to this point; when no screen position is to be had, the field
  // keeps its zero default.
  if (engine::RectTransform* knob = Knob(*this))
    if (std::optional<engine::Vec2> at = knob->ScreenPosition()) v3imgMovePosition = engine::Vec3(*at, 0);
}

// Turning begins with the first drag, not with the touch.
void JosytickUI::OnPointerDown(const engine::PointerEventData&) {}

void JosytickUI::OnDrag(const engine::PointerEventData& eventData) {
  auto* rect = GameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  const std::optional<TouchValue> touch = NormaliseTouch(*rect, eventData.position);
  if (!touch) return;
  if (engine::RectTransform* knob = Knob(*this)) knob->anchoredPosition = touch->clamped;
  // Rotate uses x alone: 150 right of the origin on a stick 200 wide clamps to 100, giving 0.25,
  // or 67.5 degrees a second.
  if (Player* hero = Hero(*this)) hero->Rotate(touch->value);
}

void JosytickUI::OnPointerUp(const engine::PointerEventData&) {
  if (engine::RectTransform* knob = Knob(*this)) knob->SetScreenPosition(engine::Vec2(v3imgMovePosition));
  if (Player* hero = Hero(*this)) hero->Rotate(std::nullopt);
}

}  // namespace hammerhold
