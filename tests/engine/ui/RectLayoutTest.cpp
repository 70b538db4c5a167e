/*
 * Checks how anchors, pivots and the canvas scale turn a rectangle's own values into canvas units
 * and screen pixels, and back again. The fixture's canvas has a scale of 1 at 1280x720, where
 * units and pixels are the same; the tests change the screen size to pull the two apart. Placement
 * is tested first, then the conversion from screen points, including the inputs for which it gives
 * nothing.
 */
#include <cmath>
#include <limits>

#include "UiFixture.h"

namespace engine::test {
namespace {

using RectLayout = UiTest;

TEST_F(RectLayout, CanvasScalesFromReferenceMatchingWidthAndHeight) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // At 2560x720 the width ratio is 2 and the height ratio 1. Match 0 takes the width, 1 the
  // height, and 0.5 the geometric mean, the square root of 2.
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1},      {{2560, 1440}, 0.5f, 2},    {{640, 360}, 0.5f, 0.5f},
      {{2560, 720}, 0.0f, 2},      {{2560, 720}, 1.0f, 1},     {{2560, 720}, 0.5f, std::sqrt(2.0f)},
      {{1280, 1440}, 0.5f, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    Events().SetScreenSize(c.screen);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    // Whatever the scale, the canvas must fill the screen exactly.
    const Rect whole = *canvasObject.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(whole.size.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(whole.size.y, c.screen.y, 1e-2f);
  }
}

TEST_F(RectLayout, AnchorsPivotAndParentsPlaceTheRectangle) {
  // A panel stretched over the right half with a 10-unit margin, a child
  // anchored to the panel's top-left corner by its own top-left pivot.
  auto& panel = AddRect("Panel", {{0, 0}, {-20, -20}, {0.5f, 0.5f}, {0.5f, 0}, {1, 1}});
  auto& child = AddRect("Child", {{5, -5}, {40, 30}, {0, 1}, {0, 1}, {0, 1}}, &panel.GameObject());
  const Rect p = panel.CanvasRect();
  // The right half is 640x720 from x 640. Taking 20 off each size leaves 620x700, and the centred
  // pivot splits that into 10 on every side.
  EXPECT_EQ(p.min, Vec2(650, 10));
  EXPECT_EQ(p.size, Vec2(620, 700));
  const Rect c = child.CanvasRect();
  // The panel's top-left corner is 650,710. The offset moves the child's top-left pivot to
  // 655,705, and its height of 30 puts the bottom at 675.
  EXPECT_EQ(c.min, Vec2(655, 710 - 5 - 30));
  EXPECT_EQ(c.size, Vec2(40, 30));

  Events().SetScreenSize({2560, 1440});
  // At scale 2 the corner 655,675 becomes 1310,1350 in pixels.
  EXPECT_EQ(child.ScreenRect()->min, Vec2(1310, 1350));
  EXPECT_EQ(child.Size(), Vec2(40, 30)) << "sizes stay in canvas units";
}

TEST_F(RectLayout, ScreenPointToLocalPointIsRelativeToThePivot) {
  struct Case {
    const char* name;
    Vec2 pivot;
    Vec2 screen;
    Vec2 local;
  };
  // A 200x100 rectangle whose pivot sits at screen (400, 300).
  const Case cases[] = {
      {"centre pivot, at the pivot", {0.5f, 0.5f}, {400, 300}, {0, 0}},
      {"centre pivot, top-right corner", {0.5f, 0.5f}, {500, 350}, {100, 50}},
      {"centre pivot, outside left", {0.5f, 0.5f}, {250, 300}, {-150, 0}},
      {"corner pivot, far corner", {0, 0}, {600, 400}, {200, 100}},
      {"corner pivot, outside below", {0, 0}, {410, 250}, {10, -50}},
      {"top-right pivot, inside", {1, 1}, {350, 260}, {-50, -40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rectangle's position is where its pivot goes, so changing the pivot shifts the rectangle
    // around a fixed point. The result is the plain difference to that point: 350,260 gives
    // -50,-40.
    auto& rect = AddRect(c.name, {{400, 300}, {200, 100}, c.pivot});
    const auto local = ScreenPointToLocalPoint(rect, c.screen);
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, c.local.x, 1e-3f);
    EXPECT_NEAR(local->y, c.local.y, 1e-3f);
  }
}

TEST_F(RectLayout, ScreenPointToLocalPointIsInCanvasUnitsOnAScaledScreen) {
  auto& rect = AddRect("Stick", {{400, 300}, {200, 100}});
  Events().SetScreenSize({2560, 1440});
  // The pivot is now at pixel 800,600. The point lies 200,100 pixels from it, which is 100,50
  // units at scale 2.
  const auto local = ScreenPointToLocalPoint(rect, {1000, 700});
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, 100, 1e-3f);
  EXPECT_NEAR(local->y, 50, 1e-3f);
}

TEST_F(RectLayout, ScreenPointToLocalPointGivesNothingWhenItCannotConvert) {
  auto& onCanvas = AddRect("OnCanvas", {});
  SceneObject& loose = engine.CreateObject("Loose");
  auto& offCanvas = loose.AddComponent<RectTransform>();
  // A NaN in one coordinate is enough to refuse the point.
  const float nan = std::numeric_limits<float>::quiet_NaN();

  EXPECT_FALSE(ScreenPointToLocalPoint(offCanvas, {10, 10}).has_value()) << "no canvas";
  EXPECT_FALSE(ScreenPointToLocalPoint(onCanvas, {nan, 10}).has_value()) << "not a number";
  // A screen without size gives no usable scale to divide by. This comes last because it affects
  // every later conversion in the test.
  Events().SetScreenSize({0, 0});
  EXPECT_FALSE(ScreenPointToLocalPoint(onCanvas, {10, 10}).has_value()) << "no screen";
}

TEST_F(RectLayout, SettingTheScreenPositionMovesTheAnchoredPosition) {
  auto& knob = AddRect("Knob", {{400, 300}, {50, 50}});
  Events().SetScreenSize({2560, 1440});
  // The position is copied in pixels before the knob moves. Setting it again must undo the move,
  // with the scale of 2 taken out on the way back to canvas units.
  const Vec2 rest = *knob.ScreenPosition();
  knob.anchoredPosition = {430, 280};
  knob.SetScreenPosition(rest);
  EXPECT_NEAR(knob.anchoredPosition.x, 400, 1e-3f);
  EXPECT_NEAR(knob.anchoredPosition.y, 300, 1e-3f);
}

}  // namespace
}  // namespace engine::test
