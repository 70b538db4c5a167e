/*
 * Counts the pointers holding a button, derives its tint from that, and on a click runs the
 * scene's calls and then the code's listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/FieldRegistry.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Field("onClickCalls", &Button::onClickCalls);
}

void ButtonClickedEvent::Invoke() const {
  // A listener may add listeners or replace this button's; run a snapshot.
  const auto snapshot = listeners_;
  for (const auto& listener : snapshot)
    if (listener) listener();
}

Color Button::Tint() const {
  if (!interactable) return disabledColor;
  return IsPressed() ? pressedColor : Color(1, 1, 1, 1);
}

// Counted even while not interactable, so downs and ups stay paired; with two pointers down, one
// up leaves 1 and the button pressed.
void Button::OnPointerDown(const PointerEventData&) { ++pressedBy_; }

void Button::OnPointerUp(const PointerEventData&) {
  if (pressedBy_ > 0) --pressedBy_;
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!interactable) return;
  for (const auto& call : onClickCalls) call.Invoke();
  onClick.Invoke();
}

}  // namespace engine
