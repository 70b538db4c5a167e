// The hero's physics step: bow and sword requests, walking and turning,
// damage and the health bar, death.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/ui/HealthBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hero/Player.h"
#include "game/units/Arrow.h"
#include "game/units/PlayerWeapon.h"
#include "game/units/Battlefield.h"
#include "game/units/BowWatch.h"
#include "game/units/UnitProbe.h"

namespace hammerhold {
namespace {

using engine::Vec2;
using engine::Vec3;

// The constructor body runs five steps, so each test begins with a hero that has already been
// through its first physics steps.
class Hero : public ::testing::Test {
 protected:
  // Facing +x, so that its own right is -z: walking must follow the hero's frame.
  Hero() : object(field.Spawn("hero", 0, 0, 90)), hero(*object.GetComponent<Player>()) { field.Step(5); }

  // Counts the arrows in the whole engine, whoever shot them, so a test that may already have some
  // compares with an earlier count.
  size_t Arrows() const { return field.engine.FindComponents<Arrow>().size(); }

  // The order of these three matters: members are initialised as declared, the hero's object comes
  // from the field, and the Player from that object.
  Battlefield field;
  engine::SceneObject& object;
  Player& hero;
};

class HeroBow : public Hero, public ::testing::WithParamInterface<double> {};

// Fire pressed in every frame: each bow clip releases one arrow, in the
// first frame at 0.4 of the clip or later.
TEST_P(HeroBow, OneArrowPerBowClipAtFourTenthsOfIt) {
  BowWatch watch(object, "bow", INFINITY);
  while (field.engine.time.Elapsed() < 4) {
    hero.Fire();
    field.engine.Frame(GetParam());
    // The watch must look after each frame, since both a clip's start and its arrow appear as the
    // frame runs.
    watch.AfterFrame(Arrows());
  }
  EXPECT_GE(watch.plays, 3);
  // The loop may end while the last clip is still short of its release, so one arrow may be
  // missing: 4 plays pass with 3 arrows and fail with 2.
  EXPECT_GE(watch.arrows + 1, static_cast<size_t>(watch.plays)) << "a bow clip without its arrow";
}

// The longer the frame, the further it can jump past the release point, so these lengths show that
// the arrow does not depend on a frame landing on it.
INSTANTIATE_TEST_SUITE_P(FrameLengths, HeroBow, ::testing::Values(1.0 / 50, 1.0 / 10, 1.0 / 3));

// The first request starts firstClip; the second comes while that clip plays and would start
// refusedClip. Pointers to Player's methods fit these functions, with the hero passed as the
// object.
struct RefusalCase {
  const char* name;
  std::function<void(Player&)> first, second;
  const char* firstClip;
  const char* refusedClip;
};

// GoogleTest finds this by the argument's type and prints the name in place of the object's raw
// bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class HeroRefusal : public Hero, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HeroRefusal, ARequestRefusedDuringTheOtherClipIsNotKept) {
  const RefusalCase& c = GetParam();
  c.first(hero);
  field.Step();
  // Without the first clip under way there would be nothing to refuse the second request, and the
  // rest would prove nothing.
  ASSERT_TRUE(ClipPlaying(object, c.firstClip));
  const size_t arrows = Arrows();
  c.second(hero);
  // Checked after every step, because a request kept by mistake could start its clip and finish it
  // before the loop ends.
  for (int i = 0; i < 100; ++i) {
    field.Step();
    ASSERT_FALSE(ClipPlaying(object, c.refusedClip)) << "the refused request was carried out later";
  }
  // The first clip must be over by now; otherwise the loop ended before a kept request had its
  // chance to start.
  EXPECT_FALSE(ClipPlaying(object, c.firstClip));
  // The bow's trace is a new arrow. When the swing is refused, the bow clip shoots an arrow of its
  // own, so the sword's object is checked instead.
  if (std::string(c.refusedClip) == "bow") {
    EXPECT_EQ(Arrows(), arrows);
  } else {
    EXPECT_FALSE(hero.playerWeapon->GameObject().ActiveSelf()) << "the sword came to hand";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HeroRefusal,
    ::testing::Values(RefusalCase{"FireDuringSwing", &Player::Attack, &Player::Fire, "swing", "bow"},
                      RefusalCase{"AttackDuringBow", &Player::Fire, &Player::Attack, "bow", "swing"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WalkCase {
  const char* name;
  Vec2 input;
  float speed;  // world units a second
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class HeroWalk : public Hero, public ::testing::WithParamInterface<WalkCase> {};

// Fifty steps make one second, so the distance covered equals the speed. For "Right" the input
// 0.25 times 20 gives 5 units, along -z for this hero.
TEST_P(HeroWalk, WalksInItsOwnFrameAtTheInputTimesTwentyWithoutNormalising) {
  const WalkCase& c = GetParam();
  const Vec3 right = object.GetTransform().Right(), forward = object.GetTransform().Forward();
  const Vec3 from = object.GetTransform().Position();
  hero.Move(c.input);
  field.Step(50);
  const Vec3 moved = object.GetTransform().Position() - from;
  EXPECT_NEAR(glm::length(moved), c.speed, 0.01f);
  // "Origin" does not move, and normalising a zero vector would give no usable direction.
  if (c.speed > 0) {
    const Vec3 expected = glm::normalize(right * c.input.x + forward * c.input.y);
    EXPECT_NEAR(glm::dot(glm::normalize(moved), expected), 1, 1e-4) << "walked the wrong way";
  }
  // An empty input means the control was let go; a single step later the position must be exactly
  // the same, with no gliding on.
  hero.Move(std::nullopt);
  const Vec3 stop = object.GetTransform().Position();
  field.Step();
  EXPECT_EQ(object.GetTransform().Position(), stop) << "no stop at once";
}

// The diagonals tell scaling from normalising: 0.25 on both axes has length 0.354, which times 20
// is 7.07, where a normalised input would give 5.
INSTANTIATE_TEST_SUITE_P(Inputs, HeroWalk,
                         ::testing::Values(WalkCase{"Forward", Vec2(0, 0.25f), 5},
                                           WalkCase{"Backward", Vec2(0, -0.25f), 5},
                                           WalkCase{"Right", Vec2(0.25f, 0), 5},
                                           WalkCase{"Diagonal", Vec2(0.25f, 0.25f), 5 * std::sqrt(2.0f)},
                                           WalkCase{"BackLeft", Vec2(-0.25f, -0.25f), 5 * std::sqrt(2.0f)},
                                           WalkCase{"Slow", Vec2(0.05f, 0), 1},
                                           WalkCase{"Origin", Vec2(0, 0), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hero, TurnsRightByTheStickXAndIgnoresItsY) {
  const float yaw = object.GetTransform().EulerAngles().y;
  hero.Rotate(Vec2(0.25f, -0.2f));
  EXPECT_EQ(hero.rotate, 0.25f);
  field.Step(50);
  // 0.25 turns 67.5 degrees in a second, 270 a second for a full unit. The yaw goes from 90 to
  // 157.5, so the difference never crosses the wrap at 360.
  EXPECT_NEAR(object.GetTransform().EulerAngles().y - yaw, 67.5f, 0.01f);
  EXPECT_NEAR(object.GetTransform().Up().y, 1, 1e-5) << "tilted";
  hero.Rotate(std::nullopt);
  EXPECT_EQ(hero.rotate, 0);
}

class HeroHurt : public Hero {
 protected:
  // The bar is built after the base fixture's five steps and reaches the hero only through the
  // canvas, so it is still unset when a test begins.
  HeroHurt() {
    engine::SceneObject& barObject = field.engine.CreateObject("playerHealthBar");
    engine::SceneObject& fill = field.engine.CreateObject("Fill", &barObject);
    fill.AddComponent<engine::RectTransform>();
    bar = &barObject.AddComponent<engine::HealthBar>();
    bar->imgFill = &fill.AddComponent<engine::Image>();
    field.canvas.playerHealthBar = bar;
  }
  engine::HealthBar* bar;
};

// The expected value is the energy less the sum of the hits, but not below zero: 30 with hits of
// 25 and 25 shows 0, not -20.
struct HurtCase {
  const char* name;
  float energy;
  std::vector<float> hits;
  float shown;  // on the bar, always out of 100
};

class HeroHealthBar : public HeroHurt, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(HeroHealthBar, SeveralHitsBetweenStepsShowOnceAsTheirSum) {
  const HurtCase& c = GetParam();
  hero.energy = c.energy;
  for (float hit : c.hits) hero.Damage(hit);
  // A maximum of 0 marks a bar that has not been set yet: Damage only notes the hit, and the step
  // applies it.
  EXPECT_EQ(bar->Maximum(), 0) << "the bar moved before the hero's step";
  field.Step();
  EXPECT_EQ(bar->Current(), c.shown);
  EXPECT_EQ(bar->Maximum(), 100);
  EXPECT_EQ(hero.energy, c.shown);
  // A hero brought to zero is off the canvas's lists after that same step; one with energy left
  // stays on them.
  EXPECT_EQ(Listed(field.canvas, object), c.shown > 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, HeroHealthBar,
                         ::testing::Values(HurtCase{"TwoHits", 100, {10, 15}, 75},
                                           HurtCase{"MoreThanAHundred", 150, {4, 6}, 140},
                                           HurtCase{"ExactlyToZero", 30, {10, 20}, 0},
                                           HurtCase{"BelowZeroShowsZero", 30, {25, 25}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroHurt, TheDeadHeroLiesStillWhateverTheControlsAsk) {
  hero.Damage(100);
  field.Step();
  ASSERT_EQ(hero.energy, 0);
  EXPECT_TRUE(ClipPlaying(object, "death"));
  // Taken after the step in which the hero died, so any later difference could only come from the
  // requests below.
  const Vec3 at = object.GetTransform().Position();
  const engine::Quat facing = object.GetTransform().Rotation();
  hero.Move(Vec2(0.25f, 0.25f));
  hero.Rotate(Vec2(0.25f, 0));
  hero.Fire();
  hero.Attack();
  field.Step(60);
  EXPECT_EQ(object.GetTransform().Position(), at);
  EXPECT_EQ(object.GetTransform().Rotation(), facing);
  EXPECT_FALSE(ClipPlaying(object, "bow") || ClipPlaying(object, "swing") || ClipPlaying(object, "run"));
  EXPECT_EQ(Arrows(), 0u);
  EXPECT_EQ(bar->Current(), 0);
}

}  // namespace
}  // namespace hammerhold
