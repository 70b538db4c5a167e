/*
 * Builds a running scene in which touches on the joystick panel reach a hero, for tests to derive
 * from or hold. The constructor hangs the panel under a new canvas, points the panel's controls at
 * the battlefield's controller, and points that controller at the hero. It then runs one step, so
 * a test starts with a panel that has already had a frame.
 */
#pragma once
// The game's joystick panel on a 1280x720 screen-space canvas (canvas units
// are pixels), driving a hero through the controller.
#include "engine/core/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/hero/DesktopControls.h"
#include "game/hero/JosytickUI.h"
#include "game/hero/Player.h"
#include "game/hero/PlayerMove.h"
#include "game/units/Battlefield.h"

namespace hammerhold {

class ControlPanel {
 public:
  ControlPanel() {
    engine::SceneObject& ui = field.engine.CreateObject("Ui");
    ui.AddComponent<engine::Canvas>();
    ui.AddComponent<engine::RectTransform>();
    panel.SetParent(&ui, false);
    for (auto* area : panel.GetComponentsInChildren<PlayerMove>()) area->canvasUI = &field.canvas;
    for (auto* stick : panel.GetComponentsInChildren<JosytickUI>()) stick->canvasUI = &field.canvas;
    panel.GetComponent<DesktopControls>()->canvasUI = &field.canvas;
    field.canvas.player = &hero;
    field.Step();
  }

  engine::RectTransform& Rect(const char* path) const {
    return *panel.FindChild(path)->GetComponent<engine::RectTransform>();
  }
  // A rectangle's local origin on the screen.
  engine::Vec2 Origin(const char* path) const { return *Rect(path).ScreenPosition(); }
  engine::EventSystem& Events() { return field.engine.System<engine::EventSystem>(); }

  // Members are built in this order, before the constructor's body: the hero and the panel are
  // both made inside field, so field must stay first.
  Battlefield field;
  Player& hero = *field.Spawn("hero", 0, 0).GetComponent<Player>();
  engine::SceneObject& panel = engine::SpawnPrefab(field.engine, "joystickPanel");
};

}  // namespace hammerhold
