// Orcs' choice by distance (shoot, run, strike), and the archer's arrows: at
// most one per bow clip, released inside [0.4, 0.8) of it.
#include <gtest/gtest.h>

#include "game/registry/Targets.h"
#include "game/units/EnemyArrow.h"
#include "Battlefield.h"
#include "BowWatch.h"
#include "UnitProbe.h"

namespace hammerhold {
namespace {

using engine::Vec3;

enum class EChoice { Shoots, Runs, Strikes };

struct DistanceCase {
  const char* prefab;
  float distance;
  EChoice choice;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.prefab << " at " << c.distance; }

class OrcChoice : public ::testing::TestWithParam<DistanceCase> {
 protected:
  Battlefield field;
};

TEST_P(OrcChoice, DistanceToTheHeroDecidesWhatTheOrcDoes) {
  const DistanceCase& c = GetParam();
  engine::SceneObject& hero = field.Spawn("hero", 0, 0);
  engine::SceneObject& orc = field.Spawn(c.prefab, 0, 100);
  field.Step(5);  // both on the ground
  // East of the hero, at exactly the distance, facing away from it.
  const Vec3 at = hero.GetTransform().Position();
  orc.GetTransform().SetPosition(Vec3(at.x + c.distance, at.y, at.z));
  ASSERT_EQ(field.canvas.FindTargetPlayer(orc)->distance, c.distance);

  field.Step();
  const Vec3 now = orc.GetTransform().Position();
  EXPECT_NEAR(orc.GetTransform().Forward().x, -1, 1e-4) << "not turned to the hero";
  const float walked = at.x + c.distance - now.x;
  EXPECT_NEAR(walked, c.choice == EChoice::Runs ? 0.1f : 0, 1e-4);
  EXPECT_EQ(ClipPlaying(orc, "run"), c.choice == EChoice::Runs);
  EXPECT_EQ(ClipPlaying(orc, "swing"), c.choice == EChoice::Strikes);
  if (c.choice == EChoice::Shoots) {
    field.Step();  // the bow clip starts in the step after the request
    EXPECT_TRUE(ClipPlaying(orc, "bow"));
    EXPECT_EQ(orc.GetTransform().Position(), now);
  } else {
    EXPECT_FALSE(ClipPlaying(orc, "bow"));
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, OrcChoice,
                         ::testing::Values(DistanceCase{"orcArcher", 19.9f, EChoice::Shoots},
                                           DistanceCase{"orcArcher", 20.0f, EChoice::Runs},
                                           DistanceCase{"orcArcher", 2.0f, EChoice::Shoots},
                                           DistanceCase{"orcArcher", 1.9f, EChoice::Strikes},
                                           DistanceCase{"orcInfantry", 10.0f, EChoice::Runs},
                                           DistanceCase{"orcInfantry", 2.0f, EChoice::Runs},
                                           DistanceCase{"orcWolf", 19.9f, EChoice::Runs},
                                           DistanceCase{"orcWolf", 1.9f, EChoice::Strikes}));

// Frame lengths from smooth to the engine's cap: a long frame runs many
// physics steps at one clip time, which must not release more arrows.
class ArcherVolley : public ::testing::TestWithParam<double> {};

TEST_P(ArcherVolley, AtMostOneArrowPerBowClipAndOnlyInsideItsWindow) {
  Battlefield field;
  engine::SceneObject& archer = field.Spawn("orcArcher", 0, 0);
  // Enemy arrows pass through dwarves, so every arrow stays countable.
  engine::SceneObject& dwarf = field.Spawn("dwarf", 0, 10);
  field.Step();
  Behaviour(dwarf).SetEnabled(false);
  const Vec3 stand = archer.GetTransform().Position();

  BowWatch watch(archer, "bow", 0.8);
  while (field.engine.time.Elapsed() < 4.5) {
    field.engine.Frame(GetParam());
    watch.AfterFrame(field.engine.FindComponents<EnemyArrow>().size());
  }
  EXPECT_GE(watch.plays, 4);
  EXPECT_GE(watch.arrows + 1, static_cast<size_t>(watch.plays)) << "a bow clip without its arrow";
  EXPECT_EQ(archer.GetTransform().Position(), stand) << "an archer in range moved";
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, ArcherVolley, ::testing::Values(1.0 / 50, 1.0 / 10, 1.0 / 3));

}  // namespace
}  // namespace hammerhold
