/*
 * Gives UI tests a ready engine with one canvas object, and shortcuts for adding rectangles,
 * running frames and reaching the event system. RectPlacement carries the values that AddRect
 * copies into a new RectTransform, under the canvas unless a parent is given. UiTest offers the
 * same scene as a Google Test fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

struct RectPlacement {
  Vec2 position{0, 0};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{0, 0};
};

// A 1280x720 screen with a canvas of the same reference size, so canvas
// units are pixels unless a test changes the screen.
struct UiScene {
  UiScene() : canvasObject(engine.CreateObject("Canvas")) {
    canvas = &canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<RectTransform>();
  }

  RectTransform& AddRect(const std::string& name, const RectPlacement& place, SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateObject(name, parent ? parent : &canvasObject);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    rect.pivot = place.pivot;
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    return rect;
  }

  EventSystem& Events() { return engine.System<EventSystem>(); }
  void Frame() { engine.Frame(1.0 / 60); }

  // Declared before canvasObject because members are initialized in this order, and that reference
  // is bound to an object the engine creates.
  Engine engine;
  SceneObject& canvasObject;
  Canvas* canvas = nullptr;
};

class UiTest : public ::testing::Test, public UiScene {};

}  // namespace engine::test
