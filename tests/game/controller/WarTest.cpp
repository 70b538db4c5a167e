// The war in the main scene, fought by the units alone: victory shows in the
// step in which the last orc dies, and the hero's death relabels it a defeat.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/PnlGameMsgManager.h"
#include "support/TempDir.h"

namespace hammerhold {
namespace {

constexpr double kFrame = 1.0 / 50;  // one physics step a frame

class War : public ::testing::Test {
 protected:
  War() : engine(Settings(dir.Path())) {
    engine.Adopt(engine::SceneLoader::LoadFile(std::filesystem::path(HH_ASSET_DIR) / "scenes/main.json"));
    canvas = engine.FindIncludingInactive("Canvas")->GetComponent<CanvasUI>();
    Step();
  }
  static engine::EngineSettings Settings(std::filesystem::path folder) {
    engine::EngineSettings s;
    s.dataFolder = std::move(folder);
    return s;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  // New game, the flight to its end, and yes to the question. The orc army
  // may be thinned to every `keepEvery`th placeholder (all ranks), so that
  // the allies win alone.
  void StartWar(size_t keepEvery = 1) {
    engine::SceneObject& army = *canvas->enemies;
    for (size_t i = 0; i < army.ChildCount(); ++i)
      if (i % keepEvery != 0) engine.Destroy(army.GetChild(i));
    Step();
    canvas->OnClickBtNew();
    canvas->OnClickSlot1();
    for (int i = 0; i < 400 && !canvas->pnlGameMsgManager->GameObject().ActiveInHierarchy(); ++i) Step();
    ASSERT_TRUE(canvas->pnlGameMsgManager->GameObject().ActiveInHierarchy()) << "the question never came";
    canvas->btOK->onClick.Invoke();
    Step();
    ASSERT_TRUE(canvas->IsStartWar());
  }
  const engine::Text& Result() const { return *canvas->lblResult; }
  bool ResultShown() const { return canvas->lblResult->GameObject().ActiveInHierarchy(); }

  testing::TempDir dir;
  engine::Engine engine;
  CanvasUI* canvas = nullptr;
};

TEST_F(War, IsWonInTheStepTheLastOrcDiesThenLostWhenTheHeroFalls) {
  StartWar(20);  // six orcs of every kind
  Player& hero = *canvas->player;
  hero.GetTransform().SetPosition(engine::Vec3(100, 1, 100));  // out of everyone's reach
  ASSERT_GT(canvas->listEnemyWarrior.Count(), 0u) << "no army came";
  int steps = 0;
  for (; canvas->listEnemyWarrior.Count() > 0 && steps < 50 * 240; ++steps) {
    EXPECT_FALSE(ResultShown()) << "victory while orcs stand, step " << steps;
    Step();
  }
  ASSERT_EQ(canvas->listEnemyWarrior.Count(), 0u) << "the allies did not win in four minutes";
  ASSERT_TRUE(ResultShown()) << "no victory in the step the last orc died";
  EXPECT_EQ(Result().text, canvas->LManager()->Victory);
  EXPECT_EQ(Result().color, engine::Color(0, 0, 1, 1));

  hero.Damage(1000);
  Step();
  EXPECT_EQ(Result().text, canvas->LManager()->Lost);
  EXPECT_EQ(Result().color, engine::Color(1, 0, 0, 1));
}

TEST_F(War, TheHerosDeathShowsTheDefeatAtOnce) {
  StartWar();
  EXPECT_FALSE(ResultShown());
  canvas->player->Damage(60);
  Step();
  EXPECT_FALSE(ResultShown()) << "a wound is no defeat";
  canvas->player->Damage(60);
  Step();
  ASSERT_TRUE(ResultShown());
  EXPECT_EQ(Result().text, canvas->LManager()->Lost);
  EXPECT_EQ(Result().color, engine::Color(1, 0, 0, 1));
}

TEST_F(War, AnOrcDyingBeforeTheWarIsNoVictory) {
  canvas->OnClickBtNew();
  canvas->OnClickSlot1();
  Step();
  EXPECT_FALSE(canvas->IsStartWar());
  canvas->WinControl();  // no orc is listed, but the war has not begun
  EXPECT_FALSE(ResultShown());
}

}  // namespace
}  // namespace hammerhold
