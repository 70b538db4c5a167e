// Keyboard and gamepad drive the same request fields of the hero as the
// touch controls, through Move, Rotate, Fire and Attack.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Input.h"
#include "game/units/UnitProbe.h"
#include "ControlPanel.h"

namespace hammerhold {
namespace {

using engine::Vec3;

struct BindingCase {
  const char* name;
  // When this is set, axis and axisValue are not used.
  const char* key;   // or, when null, a gamepad axis
  const char* axis;
  float axisValue;
  Vec3 requests;  // moveX, moveY, rotate
};

// Without this, GoogleTest would print the parameter as raw bytes in its messages.
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

// Each test gets its own ControlPanel, so keys held in one test cannot carry over into the next.
class Desktop : public ::testing::Test, public ControlPanel {
 protected:
  engine::Input& Keys() { return field.engine.System<engine::Input>(); }
  Vec3 Requests() const { return Vec3(hero.moveX, hero.moveY, hero.rotate); }
};

class DesktopWalk : public Desktop, public ::testing::WithParamInterface<BindingCase> {
 protected:
  // Presses or releases the bound input and runs one step, since the controls act on it only
  // during a frame. An axis has no release, so it goes back to 0.
  void Hold(bool down) {
    const BindingCase& c = GetParam();
    if (!c.key) Keys().SetAxis(c.axis, down ? c.axisValue : 0);
    else if (down) Keys().PressKey(c.key);
    else Keys().ReleaseKey(c.key);
    field.Step();
  }
};

TEST_P(DesktopWalk, HoldingSetsTheRequestsAtFullInputAndLettingGoClearsThem) {
  Hold(true);
  EXPECT_EQ(Requests(), GetParam().requests);
  Hold(false);
  EXPECT_EQ(Requests(), Vec3(0));
}

// Full input gives 0.25, and an axis scales it: half a stick gives 0.125. The vertical axis is
// negative upwards, so lefty -1 asks for a moveY of +0.25 and lefty 0.5 for -0.125.
INSTANTIATE_TEST_SUITE_P(
    Bindings, DesktopWalk,
    ::testing::Values(BindingCase{"W", "w", nullptr, 0, Vec3(0, 0.25f, 0)},
                      BindingCase{"Up", "up", nullptr, 0, Vec3(0, 0.25f, 0)},
                      BindingCase{"S", "s", nullptr, 0, Vec3(0, -0.25f, 0)},
                      BindingCase{"Down", "down", nullptr, 0, Vec3(0, -0.25f, 0)},
                      BindingCase{"A", "a", nullptr, 0, Vec3(-0.25f, 0, 0)},
                      BindingCase{"Left", "left", nullptr, 0, Vec3(-0.25f, 0, 0)},
                      BindingCase{"D", "d", nullptr, 0, Vec3(0.25f, 0, 0)},
                      BindingCase{"Right", "right", nullptr, 0, Vec3(0.25f, 0, 0)},
                      BindingCase{"Q", "q", nullptr, 0, Vec3(0, 0, -0.25f)},
                      BindingCase{"E", "e", nullptr, 0, Vec3(0, 0, 0.25f)},
                      BindingCase{"LeftStickRight", nullptr, "leftx", 1, Vec3(0.25f, 0, 0)},
                      BindingCase{"LeftStickUp", nullptr, "lefty", -1, Vec3(0, 0.25f, 0)},
                      BindingCase{"LeftStickHalfDown", nullptr, "lefty", 0.5f, Vec3(0, -0.125f, 0)},
                      BindingCase{"RightStickLeft", nullptr, "rightx", -1, Vec3(0, 0, -0.25f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Desktop, SpaceAndPadASwingTheSwordAsTheSwordButtonDoes) {
  engine::LogCapture log;
  Keys().PressKey("space");
  field.Step();
  EXPECT_TRUE(hero.isBeginaSwordAnim);
  EXPECT_TRUE(log.Contains("Sword"));
  Keys().ReleaseKey("space");
  field.Step();
  // The request shows in the first frame and the clip is playing by the next one.
  EXPECT_TRUE(ClipPlaying(hero.GameObject(), "swing"));

  // Lets the first swing finish, so that the flag seen next comes from the pad and not from the
  // space bar.
  field.Step(60);
  Keys().PressButton("a");
  field.Step();
  EXPECT_TRUE(hero.isBeginaSwordAnim);
}

TEST_F(Desktop, FAndPadXShootButAreRefusedDuringASwingLikeTheBowButton) {
  Keys().PressKey("f");
  field.Step();
  EXPECT_TRUE(hero.isBeginArrowAnim);
  Keys().ReleaseKey("f");
  field.Step(80);  // the shot is over

  // The swing is started on the hero directly, so no desktop input takes part in it. The pad's X
  // must then meet the same refusal as the bow button, which setting the flag directly would
  // bypass.
  hero.Attack();
  field.Step();
  ASSERT_TRUE(ClipPlaying(hero.GameObject(), "swing"));
  Keys().PressButton("x");
  field.Step();
  EXPECT_FALSE(hero.isBeginArrowAnim) << "the desktop went around Fire";
}

TEST_F(Desktop, LettingGoOfTheKeysLeavesAFingersWalkAlone) {
  // The key is pressed and released first, so the desktop controls have already cleared their own
  // input once before the finger comes down.
  Keys().PressKey("w");
  field.Step();
  Keys().ReleaseKey("w");
  field.Step();
  // A finger 85 units right of the centre asks for half the full walk, 0.125.
  Events().PointerDown(0, Origin("PlayerMove") + engine::Vec2(85, 0));
  field.Step();
  EXPECT_EQ(Requests(), Vec3(0.125f, 0, 0));
  // Idle keys may clear the requests only in the frame they are let go. Clearing them in each idle
  // frame would stop the finger's walk during these steps.
  field.Step(3);
  EXPECT_EQ(Requests(), Vec3(0.125f, 0, 0)) << "idle keys cleared the touch input";
}

}  // namespace
}  // namespace hammerhold
