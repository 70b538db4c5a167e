// The desktop stand-in ad networks: simulated loads, and ads on screen that
// a person can close, skip or watch to the end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdServices.h"
#include "engine/ads/StandInAds.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// The fixture is itself the listener for the second network, while Listen hooks up ads of the
// first. Both write into heard, so a test can compare the exact order of events.
class StandIn : public ::testing::Test, public VideoAdListener {
 protected:
  // The frame after the backend is set matters: the scene change test looks for the overlay
  // straight after this call.
  void Attach(const StandInAdSettings& settings) {
    engine.System<AdServices>().SetBackend(MakeStandInAds(settings));
    engine.Frame(kFrame);
  }
  AdSdk& Sdk() { return engine.System<AdServices>().Sdk(); }
  VideoAdService& Videos() { return engine.System<AdServices>().Videos(); }
  // Rounds to whole frames, since a quotient a hair under an integer would otherwise lose one: 1.1
  // s is 66 frames.
  void RunSeconds(double s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / kFrame)); ++i) engine.Frame(kFrame);
  }
  // An object that doesn't exist counts as not shown, just like an inactive one.
  bool Shown(const char* name) const {
    SceneObject* o = engine.FindIncludingInactive(name);
    return o && o->ActiveInHierarchy();
  }
  // Invokes the click handler directly, without pointer input, then runs a frame so that its
  // effects can be checked. The assertion leaves only this helper, so the calling test carries on
  // after a failure.
  void Press(const char* name) {
    SceneObject* o = engine.Find(name);
    ASSERT_NE(o, nullptr) << name << " is not shown";
    o->GetComponent<Button>()->onClick.Invoke();
    engine.Frame(kFrame);
  }
  std::string TextOf(const char* name) const { return engine.FindIncludingInactive(name)->GetComponent<Text>()->text; }
  // Writes each event of the ad into heard.
  void Listen(AdEvents& e) {
    e.loaded = [this] { heard.push_back("loaded"); };
    e.failedToLoad = [this](const std::string& m) { heard.push_back("failed: " + m); };
    e.opening = [this] { heard.push_back("opening"); };
    e.started = [this] { heard.push_back("started"); };
    e.rewarded = [this](const AdReward&) { heard.push_back("rewarded"); };
    e.closed = [this] { heard.push_back("closed"); };
    e.leavingApplication = [this] { heard.push_back("leaving"); };
  }

  void OnVideoAdReady(const std::string& p) override { heard.push_back("ready " + p); }
  void OnVideoAdError(const std::string&) override { heard.push_back("error"); }
  void OnVideoAdStart(const std::string& p) override { heard.push_back("start " + p); }
  // Any result other than Finished or Skipped is written as failed.
  void OnVideoAdFinish(const std::string& p, ShowResult r) override {
    heard.push_back("finish " + p + (r == ShowResult::Finished ? " finished" : r == ShowResult::Skipped ? " skipped" : " failed"));
  }

  Engine engine;
  std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(StandIn, LoadsAfterTheLoadTimeAsFillAndFailuresSay) {
  struct Case {
    double fill;
    std::vector<std::string> failing;
    std::string outcome;
  };
  // The last case keeps a full fill rate, so its failure can come only from the failing setting.
  for (const Case& c : std::vector<Case>{{1, {}, "loaded"},
                                        {0, {}, "failed: No fill"},
                                        {1, {"interstitial"}, "failed: Internal error (stand-in failure setting 'interstitial')"}}) {
    SCOPED_TRACE(c.outcome);
    // Each case gets its own engine, so no backend or ad carries over from the case before.
    Engine e;
    StandInAdSettings settings;
    settings.fillRate = c.fill;
    settings.loadSeconds = 2;
    settings.failing.insert(c.failing.begin(), c.failing.end());
    e.System<AdServices>().SetBackend(MakeStandInAds(settings));
    auto ad = e.System<AdServices>().Sdk().CreateInterstitial("unit-1");
    Heard got;
    ad->events.loaded = [&] { got.push_back("loaded"); };
    ad->events.failedToLoad = [&](const std::string& m) { got.push_back("failed: " + m); };
    ad->Load(AdRequest{});
    e.time.SetTimeScale(0);  // loads go on in real time while the game is paused
    // 110 frames are about 1.83 s, just short of the 2 s load time; the 20 after them bring it to
    // about 2.17 s.
    for (int i = 0; i < 110; ++i) e.Frame(kFrame);
    EXPECT_TRUE(got.empty());
    for (int i = 0; i < 20; ++i) e.Frame(kFrame);
    EXPECT_EQ(got, Heard{c.outcome});
    EXPECT_EQ(ad->IsLoaded(), c.outcome == "loaded");
  }
}

TEST_F(StandIn, BannerStripShowsOnceLoadedAndGoesWithItsAd) {
  Attach({});
  auto banner = Sdk().CreateBanner("unit-banner", AdSize::SmartBanner, AdPosition::Bottom);
  Listen(banner->events);
  banner->Load(AdRequest{});
  // Half a second is too early for the default load time and 1.1 s in total is enough, which is
  // what the other tests wait.
  RunSeconds(0.5);
  EXPECT_FALSE(Shown("AdBanner"));
  RunSeconds(0.6);
  EXPECT_TRUE(Shown("AdBanner"));
  EXPECT_NE(engine.Find("AdBanner")->GetComponentInChildren<Text>()->text.find("unit-banner"), std::string::npos);
  Press("AdBanner");
  EXPECT_EQ(heard, (Heard{"loaded", "opening", "leaving"}));
  banner->Destroy();
  engine.Frame(kFrame);
  EXPECT_FALSE(Shown("AdBanner"));
}

TEST_F(StandIn, InterstitialShowsOverEverythingUntilClosed) {
  Attach({});
  auto ad = Sdk().CreateInterstitial("unit-i");
  Listen(ad->events);
  ad->Show();  // not loaded: nothing
  ad->Load(AdRequest{});
  RunSeconds(1.1);
  ASSERT_TRUE(ad->IsLoaded());
  engine.time.SetTimeScale(0);
  ad->Show();
  // Checked before a frame runs, so showing must use up the loaded ad at once.
  EXPECT_FALSE(ad->IsLoaded());  // used up
  engine.Frame(kFrame);
  EXPECT_TRUE(Shown("AdInterstitial"));
  // Ten seconds of frames with the time scale at zero: the ad must not close by itself.
  RunSeconds(10);
  EXPECT_TRUE(Shown("AdInterstitial"));
  Press("AdClose");
  EXPECT_FALSE(Shown("AdInterstitial"));
  // The list starts with loaded, so the early Show reported nothing.
  EXPECT_EQ(heard, (Heard{"loaded", "opening", "closed"}));
}

TEST_F(StandIn, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
  Attach({});
  // The same ad object serves both rounds below, so its events are hooked up once and each round
  // needs a new Load.
  RewardedVideoAd& video = Sdk().RewardBasedVideo();
  Listen(video.events);
  video.Load(AdRequest{}, "unit-r");
  RunSeconds(1.1);
  video.Show();
  engine.Frame(kFrame);
  EXPECT_TRUE(Shown("AdVideo"));
  EXPECT_EQ(TextOf("AdCountdown"), "Reward in 5 s");
  // Two of the five seconds have passed, so skipping closes the video without a reward.
  RunSeconds(2);
  Press("AdSkip");
  EXPECT_FALSE(Shown("AdVideo"));
  EXPECT_EQ(heard, (Heard{"loaded", "opening", "started", "closed"}));

  heard.clear();
  video.Load(AdRequest{}, "unit-r");
  RunSeconds(1.1);
  video.Show();
  // 4.9 s and then 0.2 s more straddle the five second countdown. Before its end only the skip
  // button is shown; after it the close button takes over and the reward has been given, ahead of
  // closing.
  RunSeconds(4.9);
  EXPECT_TRUE(Shown("AdSkip"));
  EXPECT_FALSE(Shown("AdVideoClose"));
  RunSeconds(0.2);
  EXPECT_FALSE(Shown("AdSkip"));
  EXPECT_EQ(TextOf("AdCountdown"), "Reward earned");
  Press("AdVideoClose");
  EXPECT_EQ(heard, (Heard{"loaded", "opening", "started", "rewarded", "closed"}));
}

TEST_F(StandIn, SecondNetworkPlacementsGetReadyPlayAndReportHowTheyEnded) {
  StandInAdSettings settings;
  // This setting makes showing fail, not loading: the video placement still becomes ready below.
  settings.failing = {"second-video"};
  Attach(settings);
  Videos().AddListener(*this);
  Videos().Show("rewardedVideo");  // before it is ready
  Videos().Initialize("game-1", false);
  RunSeconds(0.5);
  EXPECT_FALSE(Videos().IsReady("rewardedVideo"));
  RunSeconds(0.6);
  for (const char* p : {"video", "rewardedVideo", "banner"}) EXPECT_TRUE(Videos().IsReady(p)) << p;
  // The first two entries come from the Show before Initialize, which reports an error and also a
  // failed finish.
  EXPECT_EQ(heard, (Heard{"error", "finish rewardedVideo failed", "ready video", "ready rewardedVideo", "ready banner"}));

  heard.clear();
  Videos().Show("rewardedVideo");
  engine.Frame(kFrame);
  Press("AdSkip");
  Videos().Show("video");  // fails by the settings
  engine.Frame(kFrame);
  // The failed video has no start entry, only the error and the finish.
  EXPECT_EQ(heard, (Heard{"start rewardedVideo", "finish rewardedVideo skipped", "error", "finish video failed"}));

  heard.clear();
  // Used placements load again without being asked, after about the same wait. They come back in
  // the order they ended, and the banner, which was not shown, isn't announced again.
  RunSeconds(1.1);
  Videos().Show("rewardedVideo");
  // Past the five seconds, so the close button is there and the result is finished, not skipped.
  RunSeconds(5.1);
  Press("AdVideoClose");
  EXPECT_EQ(heard, (Heard{"ready rewardedVideo", "ready video", "start rewardedVideo", "finish rewardedVideo finished"}));

  // Being ready isn't enough to put the banner on screen; it waits for ShowBanner.
  EXPECT_FALSE(Shown("AdSecondBanner"));
  Videos().SetBannerPosition(BannerPosition::BottomCenter);
  Videos().ShowBanner("banner");
  engine.Frame(kFrame);
  EXPECT_TRUE(Shown("AdSecondBanner"));
  Videos().RemoveListener(*this);
}

TEST_F(StandIn, ComesBackAfterASceneChange) {
  Attach({});
  // Makes sure there was an overlay to lose, or the rest would prove little.
  ASSERT_NE(engine.FindIncludingInactive("AdOverlay"), nullptr);
  // Attach isn't called again after this, so the backend already set must get the banner on screen
  // in the emptied scene.
  engine.Clear();
  auto banner = Sdk().CreateBanner("unit-banner", AdSize::SmartBanner, AdPosition::Bottom);
  banner->Load(AdRequest{});
  RunSeconds(1.1);
  EXPECT_TRUE(Shown("AdBanner"));
}

}  // namespace
}  // namespace engine
