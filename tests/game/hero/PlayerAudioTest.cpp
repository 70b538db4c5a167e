// The hero's footsteps and hurt sound, with the hero from its prefab.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "game/hero/Player.h"
#include "game/units/Battlefield.h"

namespace hammerhold {
namespace {

// Members are initialised in order, so the hero is spawned before the constructor's step runs and
// its components have had one step when a test begins.
class PlayerAudio : public ::testing::Test {
 protected:
  PlayerAudio() { field.Step(); }

  Battlefield field;
  Player& hero = *field.Spawn("hero", 0, 0).GetComponent<Player>();
  // These references are bound once and still reach the sources after a test sets the hero's own
  // pointers to null.
  engine::AudioSource& step = *hero.audioSourceStep;
  engine::AudioSource& hurt = *hero.audioSourceDamage;
};

TEST_F(PlayerAudio, FootstepsPlayWhileMovingOrTurningAndStopWhenIdle) {
  struct Case {
    const char* label;
    std::function<void(Player&, std::optional<engine::Vec2>)> control;
    engine::Vec2 input;
  };
  const Case cases[] = {
      {"forward", &Player::Move, {0, 0.25f}},
      {"sideways", &Player::Move, {-0.25f, 0}},
      {"turning", &Player::Rotate, {0.25f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Also shows that the case before left the hero silent.
    EXPECT_FALSE(step.IsPlaying());
    c.control(hero, c.input);
    field.Step();
    EXPECT_TRUE(step.IsPlaying());
    // Past the end of the clip it has started again.
    const int clipSteps = static_cast<int>(step.Time() + 0.6 / Battlefield::kFrame);
    field.Step(clipSteps + 5);
    EXPECT_TRUE(step.IsPlaying());
    // Over 0.6 seconds have been played, so a time under 0.2 means the clip went back to its
    // start.
    EXPECT_LT(step.Time(), 0.2);
    c.control(hero, std::nullopt);
    field.Step();
    EXPECT_FALSE(step.IsPlaying());
  }
}

TEST_F(PlayerAudio, HurtSoundIsNotRestartedByHitsWhileItPlays) {
  hero.Damage(5);
  hero.Damage(5);
  field.Step();
  ASSERT_TRUE(hurt.IsPlaying());
  field.Step(5);
  const double into = hurt.Time();
  // The sound must be well under way, or a restart by the next hit could not be told from playing
  // on.
  EXPECT_GT(into, 0.05);
  hero.Damage(10);
  field.Step();
  EXPECT_GT(hurt.Time(), into);
  // The hit that did not restart the sound still counts: 100 - 5 - 5 - 10 = 80.
  EXPECT_FLOAT_EQ(hero.energy, 80);

  field.Step(static_cast<int>(0.5 / Battlefield::kFrame));  // the sound is over
  ASSERT_FALSE(hurt.IsPlaying());
  hero.Damage(1);
  field.Step();
  EXPECT_TRUE(hurt.IsPlaying());
  EXPECT_LT(hurt.Time(), 0.05);
}

TEST_F(PlayerAudio, DeathStopsTheFootstepsWithACry) {
  hero.Move(engine::Vec2(0, 0.25f));
  field.Step();
  ASSERT_TRUE(step.IsPlaying());
  hero.Damage(hero.energy);
  field.Step();
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_TRUE(hurt.IsPlaying());
  // The walking input was never taken back, so the sound must stay off in spite of it.
  field.Step(3);
  EXPECT_FALSE(step.IsPlaying()) << "a dead hero walks no more";
}

TEST_F(PlayerAudio, NoSoundsNeeded) {
  hero.audioSourceStep = nullptr;
  hero.audioSourceDamage = nullptr;
  hero.Move(engine::Vec2(0, 0.25f));
  hero.Damage(10);
  field.Step();
  // The energy shows that the step handled the hit with both sources missing.
  EXPECT_FLOAT_EQ(hero.energy, 90);
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_FALSE(hurt.IsPlaying());
}

}  // namespace
}  // namespace hammerhold
