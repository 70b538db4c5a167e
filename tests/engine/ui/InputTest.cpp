/*
 * Presses and releases keys, gamepad buttons and axes on the engine's input and reads them back
 * around a frame. Changes are collected when they are made and become visible when Engine::Frame
 * runs, which is also when the down and up flags of the frame before are dropped. The tests
 * therefore read both before and after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Input.h"

namespace engine::test {
namespace {

// The defaulted comparison lets a test check all three flags at once.
struct KeyState {
  bool down, held, up;
  friend bool operator==(const KeyState&, const KeyState&) = default;
};

KeyState Read(const Input& input, const char* key) {
  return {input.GetKeyDown(key), input.GetKey(key), input.GetKeyUp(key)};
}

TEST(InputTest, KeysReportDownHeldAndUpFrameByFrame) {
  Engine engine;
  Input& input = engine.System<Input>();
  struct Step {
    void (*act)(Input&);
    KeyState space;
  };
  const Step steps[] = {
      {[](Input& i) { i.PressKey("space"); }, {true, true, false}},
      {[](Input&) {}, {false, true, false}},
      {[](Input& i) { i.PressKey("space"); }, {false, true, false}},  // key repeat
      {[](Input& i) { i.ReleaseKey("space"); }, {false, false, true}},
      {[](Input&) {}, {false, false, false}},
      {[](Input& i) { i.ReleaseKey("space"); }, {false, false, false}},  // a stray release
      {[](Input& i) {
         // Both changes fall between two frames, so down and up are reported together while held
         // stays false. Otherwise a quick tap would be lost.
         i.PressKey("space");
         i.ReleaseKey("space");
       },
       {true, false, true}},  // a tap shorter than a frame
  };
  // Holds what the last frame reported, which must still be read after the next change is made.
  KeyState previous{false, false, false};
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    s.act(input);
    EXPECT_EQ(Read(input, "space"), previous) << "nothing changes before the frame";
    engine.Frame(1.0 / 60);
    EXPECT_EQ(Read(input, "space"), s.space);
    EXPECT_EQ(Read(input, "w"), (KeyState{false, false, false}));
    previous = s.space;
  }
}

TEST(InputTest, GamepadButtonsAndAxesAreSeparateFromKeys) {
  Engine engine;
  Input& input = engine.System<Input>();
  // The button shares its name with a key, yet the key must stay up. An axis that was never set
  // reads 0.
  input.PressButton("a");
  input.SetAxis("leftx", -0.5f);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(input.GetButtonDown("a"));
  EXPECT_TRUE(input.GetButton("a"));
  EXPECT_FALSE(input.GetKey("a"));
  EXPECT_EQ(input.GetAxis("leftx"), -0.5f);
  EXPECT_EQ(input.GetAxis("righty"), 0);
}

}  // namespace
}  // namespace engine::test
