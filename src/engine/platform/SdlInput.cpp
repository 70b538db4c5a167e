/*
 * Turns SDL events into calls on the engine's EventSystem and Input. Translate converts positions
 * with the sizes last given to SetScreen and looks up pointer ids through FingerPointer. The
 * finger and gamepad tables live between events: a down or added event makes an entry, and the
 * matching up or removed event drops it.
 */
#include "engine/platform/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace engine {

// The lambda takes unsigned char because std::tolower is undefined for negative values.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// SDL's lookup ignores case, so the round trip through KeyName is what rejects "Space" and accepts
// "space".
bool IsKeyName(const std::string& name) {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  return key != SDLK_UNKNOWN && KeyName(key) == name;
}

// With a 1280x720 window drawn at 2560x1440, (100, 20) becomes (200, 1400). The floor of 1 avoids
// dividing by a zero window size.
Vec2 SdlInput::FromWindow(float x, float y) const {
  const Vec2 scale = drawableSize_ / glm::max(windowSize_, Vec2(1));
  return {x * scale.x, (windowSize_.y - y) * scale.y};
}

// SDL gives touches as fractions of the window, so no window size is needed.
Vec2 SdlInput::FromTouch(float x, float y) const { return {x * drawableSize_.x, (1 - y) * drawableSize_.y}; }

// Returns -1 for an unknown finger unless allocate is set. With ids 1 and 2 held, lifting 1 gives
// the next finger 1 again.
int SdlInput::FingerPointer(SDL_FingerID finger, bool allocate) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest id no finger holds, so ids stay small.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == id; })) ++id;
  fingers_[finger] = id;
  return id;
}

bool SdlInput::Translate(Engine& engine, const SDL_Event& e) {
  auto& pointers = engine.System<EventSystem>();
  auto& input = engine.System<Input>();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL's mouse copies of touches would make a finger two pointers.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (e.type == SDL_MOUSEBUTTONDOWN) pointers.PointerDown(kMousePointer, FromWindow(e.button.x, e.button.y));
      else pointers.PointerUp(kMousePointer, FromWindow(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
        pointers.PointerMove(kMousePointer, FromWindow(e.motion.x, e.motion.y));
      return true;
    case SDL_FINGERDOWN:
      pointers.PointerDown(FingerPointer(e.tfinger.fingerId, true), FromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (int id = FingerPointer(e.tfinger.fingerId, false); id >= 0)
        pointers.PointerMove(id, FromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (int id = FingerPointer(e.tfinger.fingerId, false); id >= 0) {
        pointers.PointerUp(id, FromTouch(e.tfinger.x, e.tfinger.y));
        // Frees the id for reuse, so it comes after PointerUp.
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    case SDL_KEYDOWN:
      if (!e.key.repeat) input.PressKey(KeyName(e.key.keysym.sym));
      return true;
    case SDL_KEYUP:
      input.ReleaseKey(KeyName(e.key.keysym.sym));
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, but removal reports an instance id, so the pad is stored
      // under the latter.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        gamepads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = gamepads_.find(e.cdevice.which); it != gamepads_.end()) {
        SDL_GameControllerClose(it->second);
        gamepads_.erase(it);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN) input.PressButton(name);
        else input.ReleaseButton(name);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // SDL's lowest value, -32768, divides to just under -1, hence the clamp.
      if (const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
        input.SetAxis(name, std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
      return true;
    default:
      return false;
  }
}

void SdlInput::CloseGamepads() {
  for (auto& [_, pad] : gamepads_) SDL_GameControllerClose(pad);
  gamepads_.clear();
}

}  // namespace engine
