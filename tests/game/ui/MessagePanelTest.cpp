/*
 * Drives the in-game message panel through its two buttons in a running main scene. Show takes a
 * text and an optional parameter for each of OK and NO, holding a place, an action and a caption.
 * The tests then invoke the buttons' click handlers and look at what is visible, which action ran
 * and where the hero stands. The fixture starts a new game first, because the panel and the hero
 * are both reached through the scene's CanvasUI.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/controller/BuildScenes.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/PnlGameMsgManager.h"
#include "support/TempDir.h"

using namespace hammerhold;

namespace {

// The main scene with a new game started, so that a hero stands in the world.
class MessagePanel : public ::testing::Test {
 protected:
  // The order matters: a frame runs after the scene loads and before the controller is used, then
  // New and a slot are chosen, and only after another frame are the panel and the player read from
  // it.
  void SetUp() override {
    engine::SetSystemLanguage(engine::SystemLanguage::English);
    engine::EngineSettings settings;
    settings.dataFolder = folder.Path();
    game = std::make_unique<engine::Engine>(settings);
    game->SetBuildScenes(BuildScenes());
    game->LoadScene(1);
    Frames(1);
    ui = game->FindComponents<CanvasUI>()[0];
    ui->OnClickBtNew();
    ui->OnClickSlot1();
    Frames(1);
    panel = ui->pnlGameMsgManager.Get();
    hero = &ui->player->GameObject();
    place = &game->CreateObject("place");
    place->GetTransform().SetPosition({7, 1, 3});
    // A yaw of 90 degrees turns forward to +x, the direction the hero is expected to face after
    // being moved here.
    place->GetTransform().SetEulerAngles({0, 90, 0});
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) game->Frame(1.0 / 60);
  }
  // Calls the handlers directly, without a pointer or a visibility check, so it also works on a
  // button that is hidden.
  void Press(engine::Button& button) { button.onClick.Invoke(); }
  bool Shown(const engine::Ref<engine::Button>& b) const { return b->GameObject().ActiveInHierarchy(); }

  hammerhold::testing::TempDir folder;  // one per test: ctest runs them at once
  // Declared after folder and so destroyed before it: the engine is gone by the time its data
  // folder is. The raw pointers below refer to objects living in this engine.
  std::unique_ptr<engine::Engine> game;
  CanvasUI* ui = nullptr;
  PnlGameMsgManager* panel = nullptr;
  engine::SceneObject* hero = nullptr;
  engine::SceneObject* place = nullptr;
};

}  // namespace

TEST_F(MessagePanel, AbsentNoParameterHidesThatButton) {
  panel->Show("message", ShowParameter{hero, nullptr, EWordType::OK}, std::nullopt);
  EXPECT_TRUE(panel->GameObject().ActiveInHierarchy());
  EXPECT_TRUE(Shown(ui->btOK));
  EXPECT_FALSE(Shown(ui->btNO));
  EXPECT_EQ(panel->lblOK->text, "OK");
  EXPECT_EQ(panel->lblGameMessage->text, "message");
}

TEST_F(MessagePanel, NoParametersShowTheMessageAloneAndStayOpen) {
  panel->Show("alone", std::nullopt, std::nullopt);
  // 120 frames are two seconds of game time, in which a panel that timed out by itself would be
  // noticed.
  Frames(120);
  EXPECT_TRUE(panel->GameObject().ActiveInHierarchy());
  EXPECT_FALSE(Shown(ui->btOK));
  EXPECT_FALSE(Shown(ui->btNO));
}

TEST_F(MessagePanel, ASecondShowReplacesTheFirstWhoseActionsNeverRun) {
  int first = 0, second = 0;
  // Both answers of the first question raise the same counter, so either one running would show.
  panel->Show("first", ShowParameter{hero, [&] { ++first; }, EWordType::YES},
              ShowParameter{hero, [&] { ++first; }, EWordType::NO});
  panel->Show("second", ShowParameter{hero, [&] { ++second; }, EWordType::NOWAY}, std::nullopt);
  EXPECT_EQ(panel->lblGameMessage->text, "second");
  EXPECT_EQ(panel->lblOK->text, "NO WAY");
  EXPECT_EQ(panel->lblNO->text, "NO");  // a hidden button keeps its old caption
  EXPECT_FALSE(Shown(ui->btNO));
  Press(*ui->btOK);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(MessagePanel, ActionRunsAfterThePanelClosedAndMayOpenItAgain) {
  bool closedWhenRun = false;
  panel->Show("question",
              ShowParameter{hero,
                            [&] {
                              // Records whether the panel was already closed when the action
                              // began. Were it closed afterwards instead, the Show on the next
                              // line would be undone at once.
                              closedWhenRun = !panel->GameObject().ActiveSelf();
                              panel->Show("again", std::nullopt, ShowParameter{hero, nullptr, EWordType::NO});
                            },
                            EWordType::YES},
              std::nullopt);
  Press(*ui->btOK);
  EXPECT_TRUE(closedWhenRun);
  EXPECT_TRUE(panel->GameObject().ActiveSelf());
  EXPECT_EQ(panel->lblGameMessage->text, "again");
  EXPECT_FALSE(Shown(ui->btOK));
  EXPECT_TRUE(Shown(ui->btNO));
}

TEST_F(MessagePanel, PressingMovesTheHeroToTheButtonsPlaceOrLeavesItStanding) {
  // Passing the hero itself as the place means staying put, so the position is compared exactly.
  // The move to another place below allows a small rounding error.
  const engine::Vec3 before = hero->GetTransform().Position();
  panel->Show("stay", std::nullopt, ShowParameter{hero, nullptr, EWordType::NO});
  Press(*ui->btNO);
  EXPECT_EQ(hero->GetTransform().Position(), before);

  panel->Show("go", ShowParameter{place, nullptr, EWordType::YES}, std::nullopt);
  Press(*ui->btOK);
  EXPECT_NEAR(glm::length(hero->GetTransform().Position() - engine::Vec3(7, 1, 3)), 0, 1e-4);
  EXPECT_NEAR(glm::length(hero->GetTransform().Forward() - engine::Vec3(1, 0, 0)), 0, 1e-4);
  EXPECT_FALSE(panel->GameObject().ActiveSelf());
}

// A question left open when another slot is chosen belongs to the game left:
// New and Load close it, and its answers never run in the next game.
TEST_F(MessagePanel, ChoosingASlotClosesAnOpenQuestion) {
  ui->SaveMissionCubeFromMissionCube(nullptr);  // Slot1 on file, for Load
  // Both ways out of an open question get a full round, each starting from Home with a new game in
  // Slot2.
  for (const bool viaNew : {true, false}) {
    SCOPED_TRACE(viaNew ? "New" : "Load");
    ui->OnClickHome();
    ui->OnClickBtNew();
    ui->OnClickSlot2();
    // Waits until cam1Amin is cleared, for at most 600 frames or ten seconds. The assertion after
    // it stops the test if the question never came up.
    for (int i = 0; i < 60 * 10 && ui->cam1Amin; ++i) Frames(1);
    ASSERT_TRUE(panel->GameObject().ActiveSelf()) << "the intro asks whether to go to war";
    ui->OnClickHome();
    if (viaNew) ui->OnClickBtNew();
    else ui->OnClickLoad();
    ui->OnClickSlot1();
    Frames(1);
    EXPECT_FALSE(panel->GameObject().ActiveSelf());
    // Taken after the new slot is running, so that any later difference comes from the presses
    // below.
    const engine::Vec3 at = ui->player->GetTransform().Position();
    const size_t monsters = ui->listMonsters.Count();
    // The panel is closed, but Press still reaches the handlers. An answer left over from the old
    // question would start the war, add monsters or move the player.
    Press(*ui->btOK);
    Press(*ui->btNO);
    Frames(1);
    EXPECT_FALSE(ui->IsStartWar());
    EXPECT_EQ(ui->listMonsters.Count(), monsters);
    EXPECT_EQ(ui->player->GetTransform().Position(), at);
  }
}
