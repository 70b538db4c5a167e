// The ad controller over scripted networks: its requests, the 45-second gap
// on the wall clock, the second network standing by, and the reward.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdsScript.h"
#include "game/ads/AdsSettings.h"
#include "support/ScriptedAds.h"

namespace hammerhold {
namespace {

using testing::ScriptedAds;
using Calls = std::vector<std::string>;
// The step handed to each Frame; RunSeconds divides by it to get its number of frames.
constexpr double kFrame = 1.0 / 60;

// Each test gets a fresh engine over a scripted ad backend, which records the calls made to the
// networks as text in ads->calls and lets the test raise their events by hand. Advance moves the
// controller's wall clock and RunSeconds moves engine time; neither touches the other.
class AdsController : public ::testing::Test {
 protected:
  AdsController() {
    auto backend = std::make_unique<ScriptedAds>();
    // Taken before the move: afterwards the engine's ad services own the backend and this pointer
    // only observes it.
    ads = backend.get();
    engine.System<engine::AdServices>().SetBackend(std::move(backend));
  }
  AdsScript& Start(const std::string& placementId = AdsSettings::gameId) {
    object = &engine.CreateObject("AdsScript");
    script = &object->AddComponent<AdsScript>();
    // The id and the clock are set before the first frame, so they are in place when the script's
    // start-up work runs. The lambda reads now at each call, which lets a later Advance reach the
    // running script.
    script->placementId = placementId;
    script->localClock = [this] { return now; };
    engine.Frame(kFrame);
    return *script;
  }
  // Negative seconds turn the clock back.
  void Advance(double seconds) {
    now += std::chrono::duration_cast<LocalTime::duration>(std::chrono::duration<double>(seconds));
  }
  // Rounds to whole frames so that floating-point error cannot lose one: 2 seconds are 120 frames,
  // 0.55 seconds are 33.
  void RunSeconds(double s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / kFrame)); ++i) engine.Frame(kFrame);
  }
  // The newest one, since closing an ad can make the controller create another; replaced ads stay
  // in the list, marked destroyed.
  ScriptedAds::ScriptedAd& Interstitial() { return *ads->interstitials.back(); }
  int Shown() const { return ads->Count("interstitial show"); }

  engine::LogCapture log;
  engine::Engine engine;
  ScriptedAds* ads = nullptr;
  engine::SceneObject* object = nullptr;
  AdsScript* script = nullptr;
  // 438,000 hours past the clock's zero, so a test can turn it back by an hour and stay far above
  // it.
  LocalTime now = LocalTime{} + std::chrono::hours(24 * 365 * 50);
};

TEST_F(AdsController, StartsBothNetworksAndAsksForOneAdOfEachKind) {
  Start();
  // The whole list is compared in order, so an extra, missing or moved call fails. The listener
  // comes before the videos network is initialized, so an event raised during that step would
  // already find it.
  EXPECT_EQ(ads->calls, (Calls{std::string("initialize ") + AdsSettings::applicationId, "add listener",
                               std::string("initialize videos ") + AdsSettings::gameId + " live",
                               std::string("create banner ") + AdsSettings::bannerId, "banner load",
                               std::string("create interstitial ") + AdsSettings::interstitialId, "interstitial load",
                               std::string("rewarded load ") + AdsSettings::rewardedVideoId}));
}

TEST_F(AdsController, WithoutAPlacementIdTheSecondNetworkIsLeftAlone) {
  Start("");
  EXPECT_FALSE(ads->Called("add listener"));
  script->ShowInterstial();
  script->ShowVideo();
  ads->banners[0]->events.failedToLoad("No fill");
  // Gives a polling routine time to show itself; a single call with "videos" in it then fails the
  // loop below.
  RunSeconds(2);
  for (const auto& call : ads->calls) EXPECT_EQ(call.find("videos"), std::string::npos) << call;
  EXPECT_TRUE(log.Contains("HandleFailedToReceiveAd event received with message: No fill"));
}

TEST_F(AdsController, InterstitialsKeepFortyFiveSecondsApartOnTheWallClock) {
  Start();
  Interstitial().loaded = true;
  script->ShowInterstial();  // the first after start-up always goes through
  EXPECT_EQ(Shown(), 1);
  const LocalTime stamp = *script->dtInterstialTime;
  // Loaded again, so that only the clock can explain why the next request shows nothing.
  Interstitial().loaded = true;
  Advance(44.9);
  script->ShowInterstial();
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(*script->dtInterstialTime, stamp);  // a blocked request leaves the stamp
  // Brings the total to 45 seconds, where the request passes: the limit itself already counts as
  // far enough apart.
  Advance(0.1);
  script->ShowInterstial();
  EXPECT_EQ(Shown(), 2);

  // The clock set back: blocked until it has passed the stamp by 45 seconds again.
  Interstitial().loaded = true;
  const LocalTime second = *script->dtInterstialTime;
  // Each round starts again from the second show's stamp, so the offsets do not add up. A clock
  // turned back gives a negative gap, which blocks just as 44.9 seconds do.
  for (double back : {-3600.0, -0.5, 44.9}) {
    now = second;
    Advance(back);
    script->ShowInterstial();
    EXPECT_EQ(Shown(), 2) << back;
  }
  now = second;
  Advance(45);
  script->ShowInterstial();
  EXPECT_EQ(Shown(), 3);
}

TEST_F(AdsController, ALetThroughRequestWithNothingToShowStillStartsTheGap) {
  // Without the second network and with nothing loaded, the request shows nothing but still sets
  // the stamp. The loaded ad is held back at 30 seconds and passes at 30 + 15 = 45, which also
  // shows that the blocked try in between did not move the stamp.
  Start("");
  script->ShowInterstial();
  EXPECT_EQ(Shown(), 0);
  ASSERT_TRUE(script->dtInterstialTime);
  Interstitial().loaded = true;
  Advance(30);
  script->ShowInterstial();
  EXPECT_EQ(Shown(), 0);
  Advance(15);
  script->ShowInterstial();
  EXPECT_EQ(Shown(), 1);
}

TEST_F(AdsController, TheSecondNetworkStandsInForWhatIsNotLoaded) {
  Start();
  EXPECT_FALSE(script->IsLoaded());
  // Nothing is loaded yet, so both requests go to the second network, under its placement names
  // video and rewardedVideo.
  script->ShowInterstial();
  script->ShowVideo();
  EXPECT_TRUE(ads->Called("videos show video"));
  EXPECT_TRUE(ads->Called("videos show rewardedVideo"));
  EXPECT_FALSE(ads->Called("interstitial show"));
  EXPECT_FALSE(ads->Called("rewarded show"));

  ads->video.loaded = true;
  script->ShowVideo();
  EXPECT_TRUE(ads->Called("rewarded show"));
  // Still the one call from before: a loaded video of the first network is used in its place.
  EXPECT_EQ(ads->Count("videos show rewardedVideo"), 1);
  Interstitial().loaded = true;
  EXPECT_TRUE(script->IsLoaded());
}

TEST_F(AdsController, AFailedBannerWaitsForTheSecondNetworksBannerInGameTime) {
  Start();
  ads->banners[0]->events.failedToLoad("No fill");
  RunSeconds(2);
  EXPECT_FALSE(ads->Called("videos banner banner"));
  engine.time.SetTimeScale(0);  // paused: no polling
  // The banner becomes ready while game time stands still, so a wait measured in real time would
  // wrongly show it during the next two seconds.
  ads->ready.insert("banner");
  RunSeconds(2);
  EXPECT_FALSE(ads->Called("videos banner banner"));
  engine.time.SetTimeScale(1);
  // 33 frames of running time are enough for the next poll, which positions the banner and shows
  // it.
  RunSeconds(0.55);
  EXPECT_EQ(ads->Count("videos banner position"), 1);
  EXPECT_EQ(ads->Count("videos banner banner"), 1);
  RunSeconds(3);
  EXPECT_EQ(ads->Count("videos banner banner"), 1);  // shown once, then the routine ends
}

TEST_F(AdsController, OnlyAFinishedRewardedVideoRewards) {
  Start();
  std::vector<engine::Object*> senders;
  const int key = script->AddOnRewardedVideo([&](engine::Object& sender) { senders.push_back(&sender); });
  // A reward needs the exact id rewardedVideo together with Finished. A skip, the finish of
  // another placement and the same id in different capitals all leave senders empty.
  ads->Finish("rewardedVideo", engine::ShowResult::Skipped);
  ads->Finish("video", engine::ShowResult::Finished);
  ads->Finish("RewardedVideo", engine::ShowResult::Finished);
  EXPECT_TRUE(senders.empty());
  EXPECT_FALSE(log.Contains("The ad did not finish due to an error."));
  ads->Finish("video", engine::ShowResult::Failed);
  EXPECT_TRUE(log.Contains("The ad did not finish due to an error."));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  ads->Finish("rewardedVideo", engine::ShowResult::Finished);
  // The first network's own reward event reaches the same handlers, so senders holds the script
  // twice, once for each network.
  ads->video.events.rewarded(engine::AdReward{"coins", 10});
  EXPECT_EQ(senders, (std::vector<engine::Object*>{script, script}));
  script->RemoveOnRewardedVideo(key);
  ads->Finish("rewardedVideo", engine::ShowResult::Finished);
  EXPECT_EQ(senders.size(), 2u);
}

TEST_F(AdsController, AClosedAdIsReplacedAtOnceUnlessOneIsLoaded) {
  Start();
  auto first = ads->interstitials[0];
  auto closed = first->events.closed;  // as a network runs it: a copy, since it replaces its own ad
  closed();
  ASSERT_EQ(ads->interstitials.size(), 2u);
  EXPECT_TRUE(first->destroyed);
  EXPECT_FALSE(first->events.closed);  // the old one's handlers are gone
  Interstitial().loaded = true;
  closed = Interstitial().events.closed;
  closed();
  EXPECT_EQ(ads->interstitials.size(), 2u);  // the loaded one stays

  // The rewarded video is loaded again, not replaced by a new object. Closing it with nothing
  // loaded makes the second request, after the one at start-up; closing it with one loaded adds
  // none.
  ads->video.events.closed();
  EXPECT_EQ(ads->Count(std::string("rewarded load ") + AdsSettings::rewardedVideoId), 2);
  ads->video.loaded = true;
  ads->video.events.closed();
  EXPECT_EQ(ads->Count(std::string("rewarded load ") + AdsSettings::rewardedVideoId), 2);
}

TEST_F(AdsController, EveryEventIsLoggedInItsOwnWords) {
  Start();
  auto& banner = ads->banners[0]->events;
  auto& inter = Interstitial().events;
  auto& video = ads->video.events;
  struct Case {
    std::function<void()> raise;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[&] { banner.loaded(); }, "HandleAdLoaded event received"},
      {[&] { banner.opening(); }, "HandleAdOpened event received"},
      {[&] { banner.closed(); }, "HandleAdClosed event received"},
      {[&] { banner.leavingApplication(); }, "OnAdLeavingApplication event received"},
      {[&] { inter.loaded(); }, "HandleAdLoaded event received"},
      {[&] { inter.failedToLoad("timeout"); }, "HandleFailedToReceiveAd event received with message: timeout"},
      {[&] { inter.opening(); }, "HandleAdOpened event received"},
      {[&] { inter.leavingApplication(); }, "OnAdLeavingApplication event received"},
      {[&] { video.loaded(); }, "HandleRewardBasedVideoLoaded event received"},
      {[&] { video.failedToLoad("x"); }, "HandleRewardBasedVideoFailedToLoad event received with message: x"},
      {[&] { video.opening(); }, "HandleRewardBasedVideoOpened event received"},
      {[&] { video.started(); }, "HandleRewardBasedVideoStarted event received"},
      {[&] { video.leavingApplication(); }, "HandleRewardBasedVideoLeftApplication event received"},
      {[&] { video.closed(); }, "HandleRewardBasedVideoClosed event received"},
  };
  for (const Case& c : cases) {
    // Cleared before each event, so the count of one line also proves that the event logs nothing
    // else.
    log.Clear();
    c.raise();
    ASSERT_EQ(log.Lines().size(), 1u) << c.line;
    EXPECT_EQ(log.Lines()[0].text, c.line);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
  }
}

TEST_F(AdsController, LeavesNothingBehindThatCouldCallItBack) {
  Start();
  engine.Destroy(object);
  // A frame runs before the checks so that the destruction has gone through.
  engine.Frame(kFrame);
  EXPECT_TRUE(ads->listeners.empty());
  EXPECT_TRUE(ads->banners[0]->destroyed);
  EXPECT_TRUE(ads->interstitials[0]->destroyed);
  // The video object is part of the backend and outlives the script, so its handlers have to be
  // emptied, whereas the banner and the interstitial are destroyed.
  EXPECT_FALSE(ads->video.events.closed);
}

}  // namespace
}  // namespace hammerhold
