// The touch areas of the joystick panel: a touch becomes a value of at most
// 0.25 a side, clamped per axis to the rectangle, measured from its origin.
#include <gtest/gtest.h>

#include <cmath>

#include "ControlPanel.h"

namespace hammerhold {
namespace {

using engine::Vec2;

// The expected value is the offset clamped to -1..1 on each axis, then divided by 4: an offset of
// 0.5 gives 0.125.
struct TouchCase {
  const char* name;
  Vec2 offset;  // from the rectangle's origin, in halves of its size
  Vec2 value;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class Touch : public ::testing::TestWithParam<TouchCase>, public ControlPanel {
 protected:
  // Wider than high, so that the two axes cannot be mistaken for each other.
  Touch() {
    // An offset of 1 is thus 200 across and 125 up here, but 150 and 90 on the joystick.
    Rect("PlayerMove").sizeDelta = Vec2(400, 250);
    Rect("Joystick").sizeDelta = Vec2(300, 180);
  }

  // A finger down near the origin, then dragged to the case's point.
  void DragTo(const char* area) {
    const Vec2 origin = Origin(area);
    // The press is a little off the origin, so that the move is a real drag even in the case that
    // ends on the origin itself.
    Events().PointerDown(0, origin + Vec2(3, 3));
    Events().PointerMove(0, origin + GetParam().offset * Rect(area).Size() * 0.5f);
    field.Step();
  }
};

TEST_P(Touch, DragAreaWalksTheHeroByTheValue) {
  // With a value already set, the "Origin" case shows that zero is written and not just left
  // alone.
  hero.Move(Vec2(0.1f, 0.1f));  // what an earlier finger left
  DragTo("PlayerMove");
  EXPECT_NEAR(hero.moveX, GetParam().value.x, 1e-6);
  EXPECT_NEAR(hero.moveY, GetParam().value.y, 1e-6);
}

TEST_P(Touch, StickTurnsTheHeroByTheValuesXAndItsKnobFollowsWithinTheRectangle) {
  hero.Rotate(Vec2(0.1f, 0));
  DragTo("Joystick");
  EXPECT_NEAR(hero.rotate, GetParam().value.x, 1e-6);
  const Vec2 knob = Rect("Joystick/ImgMove").anchoredPosition;
  // A value of 0.25 is half the rectangle, so doubling it and multiplying by the size gives the
  // knob's place: 0.25 * 2 * 300 = 150, the right edge.
  const Vec2 clamped = GetParam().value * 2.0f * Rect("Joystick").Size();
  EXPECT_NEAR(knob.x, clamped.x, 1e-3);
  EXPECT_NEAR(knob.y, clamped.y, 1e-3);
}

// "Beyond" shows the axes clamped apart: x drops from 1.6 to 1 and gives 0.25, while y keeps its
// -0.3 and gives -0.075. Clamping by length would shrink y too.
INSTANTIATE_TEST_SUITE_P(Normalisation, Touch,
                         ::testing::Values(TouchCase{"Origin", Vec2(0, 0), Vec2(0, 0)},
                                           TouchCase{"Inside", Vec2(0.5f, -0.2f), Vec2(0.125f, -0.05f)},
                                           TouchCase{"Edge", Vec2(1, 0), Vec2(0.25f, 0)},
                                           TouchCase{"Beyond", Vec2(1.6f, -0.3f), Vec2(0.25f, -0.075f)},
                                           TouchCase{"CornerBeyond", Vec2(-2, 2.5f), Vec2(-0.25f, 0.25f)},
                                           TouchCase{"LowerCorner", Vec2(-1, -1), Vec2(-0.25f, -0.25f)}),
                         [](const auto& info) { return std::string(info.param.name); });

class Controls : public ::testing::Test, public ControlPanel {};

TEST_F(Controls, AFailedConversionChangesNothing) {
  const Vec2 walkFrom = Origin("PlayerMove"), stickFrom = Origin("Joystick");
  Events().PointerDown(0, walkFrom + Vec2(40, 20));
  Events().PointerDown(1, stickFrom + Vec2(30, 0));
  Events().PointerMove(1, stickFrom + Vec2(60, -30));
  field.Step();
  const Vec2 walk(hero.moveX, hero.moveY), knob = Rect("Joystick/ImgMove").anchoredPosition;
  const float turn = hero.rotate;
  // Both values must differ from zero, or a conversion that failed and reset them would look like
  // one that changed nothing.
  ASSERT_NE(walk, Vec2(0));
  ASSERT_NE(turn, 0);

  Events().SetScreenSize(Vec2(0, 0));  // no screen: no point converts
  Events().PointerMove(0, walkFrom + Vec2(-80, 10));
  Events().PointerMove(1, stickFrom + Vec2(-50, 50));
  field.Step();
  EXPECT_EQ(Vec2(hero.moveX, hero.moveY), walk);
  EXPECT_EQ(hero.rotate, turn);
  EXPECT_EQ(Rect("Joystick/ImgMove").anchoredPosition, knob);

  // The screen is back, so only the NaN can make this move fail; the valid y beside it must not be
  // taken either.
  Events().SetScreenSize(engine::EventSystem::kDefaultScreenSize);
  Events().PointerMove(0, walkFrom + Vec2(NAN, 10));
  field.Step();
  EXPECT_EQ(Vec2(hero.moveX, hero.moveY), walk);
}

TEST_F(Controls, AVerticalStickDragStopsTurningWhileTheKnobStillMoves) {
  const Vec2 origin = Origin("Joystick");
  // Remembered before any touch, to compare with the knob's place after the finger lifts.
  const Vec2 rest = *Rect("Joystick/ImgMove").ScreenPosition();
  Events().PointerDown(0, origin + Vec2(4, 0));
  field.Step();
  EXPECT_EQ(hero.rotate, 0) << "a touch without a drag turned the hero";
  Events().PointerMove(0, origin + Vec2(60, 0));
  field.Step();
  EXPECT_GT(hero.rotate, 0);
  // Straight above the origin x is 0, so the turning from the drag before must end, though the
  // finger is still down.
  Events().PointerMove(0, origin + Vec2(0, 60));
  field.Step();
  EXPECT_EQ(hero.rotate, 0);
  EXPECT_EQ(Rect("Joystick/ImgMove").anchoredPosition, Vec2(0, 60));

  Events().PointerUp(0, origin + Vec2(0, 60));
  field.Step();
  EXPECT_EQ(hero.rotate, 0);
  EXPECT_EQ(*Rect("Joystick/ImgMove").ScreenPosition(), rest) << "the knob did not go back";
}

TEST_F(Controls, LiftingTheWalkingFingerStopsTheHeroAtOnce) {
  const Vec2 origin = Origin("PlayerMove");
  Events().PointerDown(0, origin + Vec2(0, 85));
  field.Step();
  // Unlike the stick, this area answers to the press alone. 0.125 is half of 0.25, so 85 is
  // halfway to the upper edge.
  EXPECT_NEAR(hero.moveY, 0.125f, 1e-6) << "a touch without a drag does walk";
  Events().PointerUp(0, origin + Vec2(0, 85));
  field.Step();
  EXPECT_EQ(Vec2(hero.moveX, hero.moveY), Vec2(0));
}

}  // namespace
}  // namespace hammerhold
