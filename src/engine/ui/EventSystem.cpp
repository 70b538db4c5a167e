/*
 * Turns queued pointer input into handler calls on UI objects. The public PointerDown, PointerMove
 * and PointerUp only append to the queue; ProcessInput drains it in order. A down raycasts for a
 * target and records a press under the pointer's id, moves and the up look that press up, and the
 * up removes it. Targets are held as Refs and resolved again before use, since handlers can
 * destroy objects between events.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <string>

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOrder.h"

namespace engine {
namespace {

bool HandlesPointer(const Component& c) {
  return dynamic_cast<const IPointerDownHandler*>(&c) || dynamic_cast<const IDragHandler*>(&c) ||
         dynamic_cast<const IPointerUpHandler*>(&c) || dynamic_cast<const IPointerClickHandler*>(&c);
}

// The interactable flag is not asked: an active button that is not interactable still takes the
// hit and shields what lies below it.
bool TakesHits(const SceneObject& o) {
  for (auto& c : o.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<const Button*>(c.get())) return true;
  }
  return false;
}

// Climbs from the hit object, so a press on a label without handlers reaches the button it hangs
// from.
SceneObject* TargetFor(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->Parent())
    for (auto& c : o->Components())
      if (c->IsActiveAndEnabled() && HandlesPointer(*c)) return o;
  return nullptr;
}

// Every handler of the kind on the object, each guarded: a failing handler
// is logged and the others still run, as with any other callback.
template <class Handler, class Call>
void Send(SceneObject& target, bool evenIfInactive, const char* what, Call&& call) {
  // References are collected first because a handler may add or remove components, which would
  // upset a loop over the live list; each is resolved just before its call.
  std::vector<Ref<Component>> components;
  for (auto& c : target.Components()) components.emplace_back(c.get());
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (!c || (!evenIfInactive && !c->IsActiveAndEnabled())) continue;
    auto* handler = dynamic_cast<Handler*>(c);
    if (!handler) continue;
    try {
      call(*handler);
    } catch (const std::exception& e) {
      Log::Error(std::string(what) + " of " + (c->Type() ? c->Type()->name : "component") + " on '" +
                 target.Name() + "' failed: " + e.what());
    }
  }
}

}  // namespace

void EventSystem::PointerDown(int pointerId, Vec2 screenPoint) {
  queue_.push_back({EPointerEvent::Down, pointerId, screenPoint});
}

void EventSystem::PointerMove(int pointerId, Vec2 screenPoint) {
  queue_.push_back({EPointerEvent::Move, pointerId, screenPoint});
}

void EventSystem::PointerUp(int pointerId, Vec2 screenPoint) {
  queue_.push_back({EPointerEvent::Up, pointerId, screenPoint});
}

void EventSystem::ProcessInput(Engine& engine) {
  // Handlers may queue more; those wait for the next frame.
  std::vector<Queued> events;
  // Swapping empties the queue before any handler runs, so the loop never walks a vector that is
  // growing.
  events.swap(queue_);
  for (const Queued& e : events) {
    switch (e.kind) {
      case EPointerEvent::Down: Down(engine, e.pointerId, e.position); break;
      case EPointerEvent::Move: Move(e.pointerId, e.position); break;
      case EPointerEvent::Up: Up(engine, e.pointerId, e.position, true); break;
    }
  }
}

SceneObject* EventSystem::Raycast(const Engine& engine, Vec2 screenPoint) const {
  const auto order = UiObjectsInDrawOrder(engine);
  // Last drawn lies on top, so the search runs backwards.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    SceneObject* o = *it;
    const auto* rect = o->GetComponent<RectTransform>();
    if (!rect || !rect->IsActiveAndEnabled() || !TakesHits(*o)) continue;
    if (const auto screen = rect->ScreenRect(); screen && screen->Contains(screenPoint)) return o;
  }
  return nullptr;
}

SceneObject* EventSystem::PressedTarget(int pointerId) const {
  auto it = pressed_.find(pointerId);
  return it == pressed_.end() ? nullptr : it->second.target.Get();
}

void EventSystem::Down(const Engine& engine, int pointerId, Vec2 position) {
  // A second down without an up (a lost event) ends the first press.
  if (auto it = pressed_.find(pointerId); it != pressed_.end()) Up(engine, pointerId, it->second.lastPosition, false);
  SceneObject* target = TargetFor(Raycast(engine, position));
  // Stored before the handlers run, so PressedTarget already answers inside OnPointerDown; a press
  // on nothing is kept with a null target.
  pressed_[pointerId] = Press{target, position, position};
  if (!target) return;
  const PointerEventData data{pointerId, position, {0, 0}, position};
  Send<IPointerDownHandler>(*target, false, "OnPointerDown", [&](auto& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(int pointerId, Vec2 position) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  Press& press = it->second;
  const Vec2 delta = position - press.lastPosition;
  if (delta == Vec2(0, 0)) return;
  // Each delta counts from the previous event: pressed at x 100, moves to 110 and 115 give 10 and
  // 5, while pressPosition stays at 100.
  press.lastPosition = position;
  SceneObject* target = press.target.Get();
  if (!target) return;
  const PointerEventData data{pointerId, position, delta, press.pressPosition};
  Send<IDragHandler>(*target, false, "OnDrag", [&](auto& h) { h.OnDrag(data); });
}

void EventSystem::Up(const Engine& engine, int pointerId, Vec2 position, bool mayClick) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  // A copy, as erasing destroys the entry; with it gone first, PressedTarget is null during the up
  // and click handlers.
  const Press press = it->second;
  pressed_.erase(it);
  SceneObject* target = press.target.Get();
  if (!target) return;
  const PointerEventData data{pointerId, position, position - press.lastPosition, press.pressPosition};
  Send<IPointerUpHandler>(*target, true, "OnPointerUp", [&](auto& h) { h.OnPointerUp(data); });
  // Resolved again: an up handler may have destroyed the target.
  target = press.target.Get();
  if (!mayClick || !target || !target->ActiveInHierarchy()) return;
  // The raycast is fresh, so sliding off before the release, or an up handler moving the target
  // away, cancels the click.
  if (TargetFor(Raycast(engine, position)) != target) return;
  Send<IPointerClickHandler>(*target, false, "OnPointerClick", [&](auto& h) { h.OnPointerClick(data); });
}

}  // namespace engine
