/*
 * Polls keyboard and gamepad and turns them into walk and turn requests on the hero and presses of
 * the controller's buttons. Update merges keys and sticks into two vectors, and Drive passes each
 * on, using walking_ and turning_ to remember whether a release is still owed. Without a
 * controller or a hero, Update does nothing.
 */
#include "game/hero/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Input.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"

namespace hammerhold {

void DesktopControls::Describe(engine::TypeBuilder<DesktopControls>& t) { t.Field("canvasUI", &DesktopControls::canvasUI); }

namespace {

constexpr float kFullInput = 0.25f;  // what the touch controls deliver at their edge
constexpr float kStickDeadZone = 0.15f;  // worn sticks rest a little off centre

// Opposite keys cancel, so d with a gives 1 - 1 = 0, while two keys for the same side still give
// 1.
float KeyAxis(const engine::Input& input, const char* plusA, const char* plusB, const char* minusA,
              const char* minusB) {
  const bool plus = input.GetKey(plusA) || input.GetKey(plusB);
  const bool minus = input.GetKey(minusA) || input.GetKey(minusB);
  return static_cast<float>(plus) - static_cast<float>(minus);
}

// The dead zone cuts off without rescaling: 0.1 becomes 0, but 0.2 stays 0.2.
float StickAxis(const engine::Input& input, const char* axis, float sign) {
  const float v = input.GetAxis(axis) * sign;
  return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// Keys win over the stick on each axis.
float Combined(float keys, float stick) { return keys != 0 ? keys : stick; }

// Hands one request to the hero while there is input, and a single release
// once it stops.
template <class Request>
void Drive(bool& driving, engine::Vec2 input, Request&& request) {
  // Comparing with exact zero works because KeyAxis and StickAxis both return a true 0 at rest.
  if (input.x != 0 || input.y != 0) {
    request(std::optional<engine::Vec2>(input * kFullInput));
    driving = true;
  } else if (driving) {
    request(std::optional<engine::Vec2>());
    driving = false;
  }
}

}  // namespace

void DesktopControls::Update() {
  CanvasUI* controller = canvasUI.Get();
  Player* hero = controller ? controller->player.Get() : nullptr;
  if (!hero) return;
  const engine::Input& input = GetEngine().System<engine::Input>();

  // lefty is read with its sign turned, so a negative reading walks the way w and up do.
  const engine::Vec2 walk(Combined(KeyAxis(input, "d", "right", "a", "left"), StickAxis(input, "leftx", 1)),
                          Combined(KeyAxis(input, "w", "up", "s", "down"), StickAxis(input, "lefty", -1)));
  // KeyAxis takes two keys a side, so e and q are each given twice.
  const engine::Vec2 turn(Combined(KeyAxis(input, "e", "e", "q", "q"), StickAxis(input, "rightx", 1)), 0);
  Drive(walking_, walk, [&](std::optional<engine::Vec2> v) { hero->Move(v); });
  Drive(turning_, turn, [&](std::optional<engine::Vec2> v) { hero->Rotate(v); });

  if (input.GetKeyDown("space") || input.GetButtonDown("a")) controller->OnClickSowrd();
  if (input.GetKeyDown("f") || input.GetButtonDown("x")) controller->OnClickArrow();
}

}  // namespace hammerhold
