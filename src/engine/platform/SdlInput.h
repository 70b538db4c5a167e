#pragma once
#include <SDL2/SDL.h>

#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Engine;

// A key's name as Input knows it: SDL's name in lower case ("w", "space",
// "left shift").
std::string KeyName(SDL_Keycode key);
// Whether SDL has a key of that name, written as KeyName writes it.
bool IsKeyName(const std::string& name);

// Turns SDL events into engine input: the mouse is pointer 0, each finger
// on a touch screen its own pointer (1, 2, ... while it is down), keys and
// gamepad buttons and axes by SDL's names. Positions go out in drawable
// pixels from the bottom-left corner, which is the screen the UI lays out on.
class SdlInput {
 public:
  static constexpr int kMousePointer = 0;

  // windowSize in SDL's event units, drawableSize in framebuffer pixels.
  void SetScreen(Vec2 windowSize, Vec2 drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
  }
  // False when the event is none of these kinds.
  bool Translate(Engine& engine, const SDL_Event& event);
  void CloseGamepads();

 private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromTouch(float x, float y) const;
  int FingerPointer(SDL_FingerID finger, bool allocate);

  Vec2 windowSize_{1280, 720};
  Vec2 drawableSize_{1280, 720};
  std::map<SDL_FingerID, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> gamepads_;
};

}  // namespace engine
