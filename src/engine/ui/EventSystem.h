#pragma once
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Delivers pointer events to UI elements; get it with engine.System<EventSystem>().
//
// The platform layer (or a scenario) queues events in screen pixels, origin at
// the bottom-left corner of the window, y up; they are delivered in order at
// the input phase of the next frame.
//
// A down goes to the topmost element under the point (drawing order, see
// UiObjectsInDrawOrder) among those that take hits: objects with an active,
// enabled Graphic whose raycastTarget is set, or with a Button, over their
// RectTransform. The hit element, or its nearest ancestor that implements a
// handler interface, becomes the pointer's target: it gets the down, every
// drag while the pointer moves, and the up. The up reaches the target even
// if it was hidden or disabled meanwhile, so a control can let go. A click
// follows the up when the release point leads to the same, still active
// target. Each pointer id is tracked on its own.
class EventSystem : public EngineSystem {
 public:
  SystemSlots Slots() const override { return slots::kEvents; }

  // The window's size in pixels; canvases scale to it. Headless, and until
  // the platform says otherwise, 1280x720.
  static constexpr Vec2 kDefaultScreenSize{1280, 720};
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  Vec2 ScreenSize() const { return screenSize_; }

  void PointerDown(int pointerId, Vec2 screenPoint);
  void PointerMove(int pointerId, Vec2 screenPoint);
  void PointerUp(int pointerId, Vec2 screenPoint);

  void ProcessInput(Engine& engine) override;

  // The topmost element taking hits under the point, or null.
  SceneObject* Raycast(const Engine& engine, Vec2 screenPoint) const;
  // The target of that pointer's down while it is held, or null.
  SceneObject* PressedTarget(int pointerId) const;

 private:
  enum class EPointerEvent { Down, Move, Up };
  struct Queued {
    EPointerEvent kind;
    int pointerId;
    Vec2 position;
  };
  struct Press {
    Ref<SceneObject> target;
    Vec2 pressPosition{0, 0};
    Vec2 lastPosition{0, 0};
  };

  void Down(const Engine& engine, int pointerId, Vec2 position);
  void Move(int pointerId, Vec2 position);
  void Up(const Engine& engine, int pointerId, Vec2 position, bool mayClick);

  Vec2 screenSize_ = kDefaultScreenSize;
  std::vector<Queued> queue_;
  std::map<int, Press> pressed_;
};

}  // namespace engine
