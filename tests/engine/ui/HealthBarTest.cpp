/*
 * Feeds pairs of current and maximum health to a bar and measures the rectangle of its fill. The
 * fixture builds a 200x20 bar with a fill image stretched over it; UpdateBar then narrows the fill
 * to the clamped fraction, which Fraction also reports. Without a fill image the call throws.
 */
#include <limits>
#include <stdexcept>

#include "UiFixture.h"
#include "engine/ui/HealthBar.h"
#include "engine/ui/Image.h"

namespace engine::test {
namespace {

class HealthBarTest : public UiTest {
 protected:
  HealthBarTest() {
    auto& bar = AddRect("playerHealthBar", {{100, 600}, {200, 20}, {0, 0}});
    healthBar = &bar.GameObject().AddComponent<HealthBar>();
    // Anchors from 0,0 to 1,1 with no extra size make the fill as large as the bar before any
    // update.
    auto& fillRect = AddRect("Fill", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}}, &bar.GameObject());
    fill = &fillRect;
    healthBar->imgFill = &fillRect.GameObject().AddComponent<Image>();
  }
  HealthBar* healthBar = nullptr;
  RectTransform* fill = nullptr;
};

TEST_F(HealthBarTest, TheFillWidthFollowsCurrentOverMaximumClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float current, maximum, width;
  };
  // 1 of 4 is a quarter of 200, so 50. A maximum of zero or below, or a current value that is not
  // a number, empties the bar.
  const Case cases[] = {
      {100, 100, 200}, {50, 100, 100}, {1, 4, 50},   {0, 100, 0},   {-10, 100, 0},
      {150, 100, 200}, {10, 0, 0},     {10, -5, 0},  {nan, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " of " << c.maximum);
    healthBar->UpdateBar(c.current, c.maximum);
    const Rect r = fill->CanvasRect();
    EXPECT_NEAR(r.size.x, c.width, 1e-3f);
    EXPECT_NEAR(r.min.x, 100, 1e-3f) << "the fill starts at the bar's left edge";
    EXPECT_NEAR(r.size.y, 20, 1e-3f) << "the height is left alone";
    EXPECT_NEAR(healthBar->Fraction(), c.width / 200, 1e-5f);
  }
}

TEST_F(HealthBarTest, ABarWithoutItsFillIsReportedButKeepsTheValues) {
  healthBar->imgFill = nullptr;
  EXPECT_THROW(healthBar->UpdateBar(30, 100), std::logic_error);
  // The values are stored although the call threw, so they are not lost with the picture.
  EXPECT_EQ(healthBar->Current(), 30);
  EXPECT_EQ(healthBar->Maximum(), 100);
}

}  // namespace
}  // namespace engine::test
