#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Listeners of a button added by code (not editor fields, so Instantiate
// leaves a copy without them).
class ButtonClickedEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  // Runs the listeners added before the call, in order.
  void Invoke() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

// A pressable element. It takes pointer hits over its RectTransform itself
// (no image needed) and clicks when a pointer goes down and up over it.
// The renderer multiplies the colour of the object's graphics by Tint().
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  static void Describe(TypeBuilder<Button>& t);
  bool interactable = true;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Listeners set in the scene run first, then those added by code.
  std::vector<PersistentCall> onClickCalls;
  ButtonClickedEvent onClick;

  // While a pointer that went down on it is still down.
  bool IsPressed() const { return interactable && pressedBy_ > 0; }
  Color Tint() const;

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;

 private:
  int pressedBy_ = 0;
};

}  // namespace engine
