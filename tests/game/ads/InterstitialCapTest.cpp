// The controller's interstitial cap: counts per occasion, the counts file,
// and the occasions of the main scene.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdServices.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/ads/AdsScript.h"
#include "game/ads/InterstitialCap.h"
#include "game/controller/BuildScenes.h"
#include "game/controller/CanvasUI.h"
#include "game/data/AdsData.h"
#include "game/data/SaveFiles.h"
#include "support/ScriptedAds.h"
#include "support/TempDir.h"

namespace hammerhold {
namespace {

using testing::ScriptedAds;

TEST(InterstitialCap, CountsPerKeyUpToTheMaximum) {
  struct Case {
    int32_t maxCount;
    std::vector<bool> asks;        // call after call
    std::vector<int32_t> stored;   // the count after each call
  };
  // Each call adds one to the key's count; reaching the maximum answers true and puts the count
  // back to 0. With a maximum of 3 the answers are false, false, true and the stored counts 1, 2,
  // 0. A maximum of 1, zero or less answers true every time and stores 0.
  const std::vector<Case> cases = {
      {1, {true, true, true}, {0, 0, 0}},
      {2, {false, true, false, true}, {1, 0, 1, 0}},
      {3, {false, false, true}, {1, 2, 0}},
      {0, {true, true}, {0, 0}},
      {-4, {true, true}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxCount);
    AdsData data;
    for (size_t i = 0; i < c.asks.size(); ++i) {
      EXPECT_EQ(CountOccasion(data, "home", c.maxCount), c.asks[i]) << "call " << i;
      // Fatal, as the next line dereferences what Find returns. It also shows that a count of 0 is
      // stored, not left out.
      ASSERT_TRUE(data.dicAds->Find("home"));
      EXPECT_EQ(*data.dicAds->Find("home"), c.stored[i]) << "call " << i;
    }
  }
}

TEST(InterstitialCap, KeysCountApartAndCountsFromAFileAreTakenAsTheyAre) {
  AdsData data;
  EXPECT_FALSE(CountOccasion(data, "home", 2));
  EXPECT_TRUE(CountOccasion(data, "lost", 1));
  // Keys are case-sensitive: counting "home" creates no "Home".
  EXPECT_FALSE(data.dicAds->Contains("Home"));
  EXPECT_EQ(*data.dicAds->Find("home"), 1);
  EXPECT_EQ(*data.dicAds->Find("lost"), 0);
  // This count leaves no room for adding one within int32_t, so the comparison with the maximum
  // must not rely on such a sum.
  data.dicAds->Set("home", INT32_MAX);  // beyond the maximum: asks, and starts again
  EXPECT_TRUE(CountOccasion(data, "home", 2));
  EXPECT_EQ(*data.dicAds->Find("home"), 0);
  // A missing dictionary is treated like an empty one: home begins again at 1 of 2, hence the
  // false.
  data.dicAds.reset();
  EXPECT_FALSE(CountOccasion(data, "home", 2));
}

// The main scene over scripted networks, its ad controller on a wall clock of the test's.
class MainSceneAds : public ::testing::Test {
 protected:
  // Called by the tests themselves and not by a constructor, so that a test can first put a counts
  // file into the folder.
  void Launch() {
    engine::SetSystemLanguage(engine::SystemLanguage::English);
    engine::EngineSettings settings;
    settings.dataFolder = dir.Path();
    game = std::make_unique<engine::Engine>(settings);
    auto backend = std::make_unique<ScriptedAds>();
    ads = backend.get();
    // Installed before the scene is loaded, so the scene's ad controller starts on the scripted
    // networks.
    game->System<engine::AdServices>().SetBackend(std::move(backend));
    game->SetBuildScenes(BuildScenes());
    game->LoadScene(1);
    game->Frame(1.0 / 60);
    ui = game->FindComponents<CanvasUI>()[0];
    ASSERT_TRUE(ui->adsScript);
    // The controller comes out of the loaded scene, so its clock can be replaced only after
    // loading; requests made from here on read the test's time.
    ui->adsScript->localClock = [this] { return now; };
  }
  // One return to the menu and back into play, so that the next call starts from a running game
  // again.
  void Home() {
    ui->OnClickHome();
    ui->OnClickContinue();
    game->Frame(1.0 / 60);
  }
  void Advance(double seconds) {
    now += std::chrono::duration_cast<LocalTime::duration>(std::chrono::duration<double>(seconds));
  }
  // The counts as the file holds them.
  AdsData File() const {
    AdsData read;
    SaveFiles(dir.Path()).LoadAds(read);
    return read;
  }
  int32_t FileCount(const std::string& key) const {
    // Kept in a local because Find's pointer leads into it; a temporary would be gone before the
    // count is read.
    const AdsData read = File();
    const int32_t* count = read.dicAds->Find(key);
    // -1 tells a key that is absent from one stored as 0.
    return count ? *count : -1;
  }
  // Every let-through request finds an interstitial loaded.
  int Shown() const { return ads->Count("interstitial show"); }
  void LoadOne() { ads->interstitials.back()->loaded = true; }

  engine::LogCapture log;
  testing::TempDir dir;
  std::unique_ptr<engine::Engine> game;
  ScriptedAds* ads = nullptr;
  CanvasUI* ui = nullptr;
  LocalTime now = LocalTime{} + std::chrono::hours(24 * 365 * 50);
};

TEST_F(MainSceneAds, EverySecondReturnToTheMenuAsksAndTheFileFollowsEveryCount) {
  Launch();
  LoadOne();
  // Launching alone writes no file; the first counted return creates it.
  EXPECT_FALSE(std::filesystem::exists(dir / "ads.dat"));
  Home();
  EXPECT_EQ(FileCount("home"), 1);
  EXPECT_EQ(Shown(), 0);
  Home();
  EXPECT_EQ(FileCount("home"), 0);  // rewritten also when the count starts again
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(game->time.TimeScale(), 1);
}

TEST_F(MainSceneAds, AReturnThirtySecondsAfterALetThroughRequestUsesUpItsOccasion) {
  Launch();
  LoadOne();
  Home();
  Home();
  ASSERT_EQ(Shown(), 1);
  LoadOne();
  Advance(30);
  // This return brings the count to 1 and the next one to 2, which asks and resets it. Only 30 of
  // the 45 seconds have passed, so nothing is shown and the occasion is spent.
  Home();
  Home();  // completes the count: declined by the gap
  EXPECT_EQ(FileCount("home"), 0);
  EXPECT_EQ(Shown(), 1);
  // 30 + 20 = 50 seconds since the ad was shown.
  Advance(20);
  Home();  // past the gap now, but the count only starts again
  EXPECT_EQ(FileCount("home"), 1);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(MainSceneAds, CountsGoOnAcrossLaunches) {
  // Saved before the launch, so the scene starts from a count of 1 and the first return completes
  // the 2.
  AdsData saved;
  saved.dicAds->Add("home", 1);
  saved.dicAds->Add("lost", 0);
  SaveFiles(dir.Path()).SaveAds(saved);
  Launch();
  LoadOne();
  Home();  // the second return, counting the last launch's
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(FileCount("home"), 0);
  // The key that was not counted comes through the rewrite still at 0; a lost one would read -1.
  EXPECT_EQ(FileCount("lost"), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(MainSceneAds, ADamagedCountsFileIsLoggedAndReplaced) {
  testing::WriteText(dir / "ads.dat", "not a counts file");
  Launch();
  // Logged during the launch, before any return is counted. Counting then starts from nothing, so
  // the ad takes two returns.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Cannot load the ad counters"));
  EXPECT_EQ(File().dicAds->Count(), 0);  // readable again, and empty
  LoadOne();
  Home();
  Home();
  EXPECT_EQ(Shown(), 1);
}

TEST_F(MainSceneAds, ACountThatCannotBeWrittenIsLoggedAndTheReturnStillPauses) {
  Launch();
  LoadOne();
  // The counts go to this temporary name first, so a directory in its place makes the write fail
  // and no ads.dat appears.
  std::filesystem::create_directory(dir / "ads.dat.tmp");  // nothing is written there, not even by root
  // Makes the two clicks itself instead of calling Home, to look at the paused menu between them.
  for (int i = 0; i < 2; ++i) {
    ui->OnClickHome();
    EXPECT_TRUE(ui->pnlMain->ActiveInHierarchy());
    EXPECT_TRUE(ui->btContinue->GameObject().ActiveInHierarchy());
    EXPECT_EQ(game->time.TimeScale(), 0);
    ui->OnClickContinue();
  }
  EXPECT_EQ(Shown(), 1) << "the second return still asks";
  // One error for each return whose count could not be written.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("Cannot write the ad counters"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ads.dat"));
  std::filesystem::remove(dir / "ads.dat.tmp");
  // Counting went on in memory through the failed writes, to 1 and back to 0, so this third return
  // stores 1.
  Home();
  EXPECT_EQ(FileCount("home"), 1) << "the file catches up with the next count";
}

}  // namespace
}  // namespace hammerhold
