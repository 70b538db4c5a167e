#pragma once
#include "engine/core/Math.h"

namespace engine {

// One pointer event: the mouse (id 0 by convention of the platform layer) or
// a finger. Positions are screen pixels from the bottom-left corner, y up.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};       // where the pointer is now
  Vec2 delta{0, 0};          // since this pointer's previous event
  Vec2 pressPosition{0, 0};  // where it went down
};

// Components implement these to receive a pointer's events; see EventSystem
// for who receives which.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// Down and up both over the same element.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
