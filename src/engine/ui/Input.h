#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

// Keyboard and gamepad state for game code; get it with engine.System<Input>().
//
// Keys are named as SDL names them, in lower case: "w", "space", "left",
// "f1", "escape", "return", "left shift". Gamepad buttons and axes are named
// as SDL's game controller names them: buttons "a", "b", "x", "y", "start",
// "dpup", ...; axes "leftx", "lefty", "rightx", "righty", "lefttrigger",
// "righttrigger", each -1..1 (triggers 0..1), lefty positive downwards as
// the device reports it.
//
// The platform queues presses and releases; they take effect at the input
// phase of the next frame, and the down/up answers hold for that frame. A
// press and release within one frame still reports both.
class Input : public EngineSystem {
 public:
  SystemSlots Slots() const override { return slots::kInput; }

  void PressKey(std::string_view key) { Queue(keys_, key, true); }
  void ReleaseKey(std::string_view key) { Queue(keys_, key, false); }
  void PressButton(std::string_view button) { Queue(buttons_, button, true); }
  void ReleaseButton(std::string_view button) { Queue(buttons_, button, false); }
  // Axes are levels, not events: the latest value holds until the next.
  void SetAxis(std::string_view axis, float value) { axes_[std::string(axis)] = value; }

  bool GetKey(std::string_view key) const { return keys_.Held(key); }
  bool GetKeyDown(std::string_view key) const { return keys_.Down(key); }
  bool GetKeyUp(std::string_view key) const { return keys_.Up(key); }
  bool GetButton(std::string_view button) const { return buttons_.Held(button); }
  bool GetButtonDown(std::string_view button) const { return buttons_.Down(button); }
  bool GetButtonUp(std::string_view button) const { return buttons_.Up(button); }
  float GetAxis(std::string_view axis) const;

  void ProcessInput(Engine&) override;

 private:
  class States {
   public:
    bool Held(std::string_view name) const { return held_.count(std::string(name)) > 0; }
    bool Down(std::string_view name) const { return down_.count(std::string(name)) > 0; }
    bool Up(std::string_view name) const { return up_.count(std::string(name)) > 0; }
    void Apply();

   private:
    friend class Input;
    std::vector<std::pair<std::string, bool>> queued_;
    std::set<std::string> held_, down_, up_;
  };
  static void Queue(States& s, std::string_view name, bool pressed) { s.queued_.emplace_back(name, pressed); }

  States keys_, buttons_;
  std::map<std::string, float> axes_;
};

}  // namespace engine
