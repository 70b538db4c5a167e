/*
 * Runs the game's ads over two networks, the first reached through Sdk and the second through
 * Videos. Start initialises them and requests a banner, an interstitial and a rewarded video; each
 * request sets the ad's events before calling Load, and a closed interstitial or rewarded video
 * asks for its successor. Rewards from either network end in RaiseOnRewardedVideo, which calls the
 * registered handlers. Some event callbacks hold this component's address, so OnDestroy has to
 * detach them.
 */
#include "game/ads/AdsScript.h"

#include <chrono>

#include "engine/ads/AdServices.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "game/ads/AdsSettings.h"

namespace hammerhold {
namespace {

constexpr double kInterstitialGapSeconds = 45;

void Info(const std::string& text) { engine::Log::Info(text); }

}  // namespace

// Only a starting value: the field is public, and what it holds when Start runs decides whether
// the second network is initialised.
AdsScript::AdsScript() : placementId(AdsSettings::gameId) {}

AdsScript::~AdsScript() = default;

engine::AdSdk& AdsScript::Sdk() const { return GetEngine().System<engine::AdServices>().Sdk(); }

engine::VideoAdService& AdsScript::Videos() const { return GetEngine().System<engine::AdServices>().Videos(); }

void AdsScript::Start() {
  Sdk().Initialize(AdsSettings::applicationId);
  if (!placementId.empty()) {
    // Listening begins before Initialize, so a report made during that call already arrives here.
    Videos().AddListener(*this);
    // Remembered separately because placementId may change before OnDestroy, which must still
    // remove the listener.
    listening_ = true;
    Videos().Initialize(placementId, false);
  }
  RequestBanner();
  RequestInterstitial();
  RequestRewardedVideo();
}

void AdsScript::OnDestroy() {
  // The networks outlive the scene: nothing of theirs may call back into a gone component.
  if (listening_) Videos().RemoveListener(*this);
  listening_ = false;
  for (auto* ad : {bannerView.get(), interstitial.get()})
    if (ad) {
      // Cleared before Destroy, so that a closed event raised by it cannot request a new
      // interstitial for a component that is going away.
      ad->events = {};
      ad->Destroy();
    }
  if (rewardBasedVideo) rewardBasedVideo->events = {};
}

void AdsScript::RequestBanner() {
  if (bannerView) {
    bannerView->events = {};
    bannerView->Destroy();
  }
  bannerView = Sdk().CreateBanner(AdsSettings::bannerId, engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
  auto& e = bannerView->events;
  e.loaded = [] { Info("HandleAdLoaded event received"); };
  e.failedToLoad = [this](const std::string& message) {
    Info("HandleFailedToReceiveAd event received with message: " + message);
    // Hands the banner over to the second network, which shows its own once ready.
    if (!placementId.empty()) ShowBannerWhenReady();
  };
  e.opening = [] { Info("HandleAdOpened event received"); };
  e.closed = [] { Info("HandleAdClosed event received"); };
  e.leavingApplication = [] { Info("OnAdLeavingApplication event received"); };
  bannerView->Load(engine::AdRequest{});
}

void AdsScript::RequestInterstitial() {
  // A loaded ad is kept; one that is still loading or has failed is replaced.
  if (interstitial && interstitial->IsLoaded()) return;
  if (interstitial) {
    interstitial->events = {};
    interstitial->Destroy();
  }
  interstitial = Sdk().CreateInterstitial(AdsSettings::interstitialId);
  auto& e = interstitial->events;
  e.loaded = [] { Info("HandleAdLoaded event received"); };
  e.failedToLoad = [](const std::string& message) {
    Info("HandleFailedToReceiveAd event received with message: " + message);
  };
  e.opening = [] { Info("HandleAdOpened event received"); };
  e.closed = [this] {
    Info("HandleAdClosed event received");
    RequestInterstitial();
  };
  e.leavingApplication = [] { Info("OnAdLeavingApplication event received"); };
  interstitial->Load(engine::AdRequest{});
}

void AdsScript::RequestRewardedVideo() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) return;
  if (rewardBasedVideo) rewardBasedVideo->events = {};  // the network's shared object: not destroyed
  rewardBasedVideo = &Sdk().RewardBasedVideo();
  auto& e = rewardBasedVideo->events;
  e.loaded = [] { Info("HandleRewardBasedVideoLoaded event received"); };
  e.failedToLoad = [](const std::string& message) {
    Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
  };
  e.opening = [] { Info("HandleRewardBasedVideoOpened event received"); };
  e.started = [] { Info("HandleRewardBasedVideoStarted event received"); };
  // The reward's details are dropped: handlers learn only that a reward was earned, and from which
  // controller.
  e.rewarded = [this](const engine::AdReward&) { RaiseOnRewardedVideo(); };
  e.closed = [this] {
    Info("HandleRewardBasedVideoClosed event received");
    RequestRewardedVideo();
  };
  e.leavingApplication = [] { Info("HandleRewardBasedVideoLeftApplication event received"); };
  rewardBasedVideo->Load(engine::AdRequest{}, AdsSettings::rewardedVideoId);
}

void AdsScript::ShowInterstial() {
  const LocalTime now = localClock();
  // The first request has no predecessor and passes. After one at 12:00:00, a request at 12:00:44
  // is refused and one at 12:00:45 goes through; a refused request does not move the stored time.
  if (dtInterstialTime) {
    // A clock set back gives a negative gap, which keeps them blocked too.
    const double gap = std::chrono::duration<double>(now - *dtInterstialTime).count();
    if (gap < kInterstitialGapSeconds) return;
  }
  dtInterstialTime = now;  // before the test: a let-through request starts the gap even with nothing to show
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
  } else if (!placementId.empty()) {
    Videos().Show("video");
  }
}

// Has no minimum gap, unlike ShowInterstial, and leaves that method's stored time alone.
void AdsScript::ShowVideo() {
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    rewardBasedVideo->Show();
  } else if (!placementId.empty()) {
    Videos().Show("rewardedVideo");
  }
}

bool AdsScript::IsLoaded() const { return interstitial && interstitial->IsLoaded(); }

void AdsScript::ShowBannerWhenReady() { StartRoutine(BannerWhenReady()); }

engine::Routine AdsScript::BannerWhenReady() {
  // Polls in game time, so not while the game is paused.
  while (!Videos().IsReady("banner")) co_await engine::WaitForSeconds(0.5f);
  // The position is set before the banner is shown, so it does not first appear elsewhere.
  Videos().SetBannerPosition(engine::BannerPosition::BottomCenter);
  Videos().ShowBanner("banner");
}

int AdsScript::AddOnRewardedVideo(OnRewardedVideoEvent handler) {
  // Keys count up from 1 and are not reused: after adding 1 and removing it, the next handler gets
  // 2, so a stale key cannot remove someone else's. The map's key order makes handlers run in the
  // order they were added.
  onRewardedVideo_[nextHandlerKey_] = std::move(handler);
  return nextHandlerKey_++;
}

void AdsScript::RemoveOnRewardedVideo(int key) { onRewardedVideo_.erase(key); }

void AdsScript::RaiseOnRewardedVideo() {
  const auto handlers = onRewardedVideo_;  // a handler may remove itself
  // Going over the copy means that a handler removed during the round is still called in it, and
  // one added waits for the next.
  for (auto& [key, handler] : handlers) handler(*this);
}

// Nothing waits on this report; BannerWhenReady polls for readiness instead.
void AdsScript::OnVideoAdReady(const std::string&) {}
void AdsScript::OnVideoAdError(const std::string&) {}
void AdsScript::OnVideoAdStart(const std::string&) {}

// Only a finished "rewardedVideo" pays. The "video" placement that ShowInterstial falls back to
// raises nothing, even when watched to the end.
void AdsScript::OnVideoAdFinish(const std::string& placement, engine::ShowResult result) {
  if (result == engine::ShowResult::Failed) {
    engine::Log::Warning("The ad did not finish due to an error.");
  } else if (result == engine::ShowResult::Finished && placement == "rewardedVideo") {
    RaiseOnRewardedVideo();
  }
}

void AdsScript::Describe(engine::TypeBuilder<AdsScript>& t) {
  // What the scene's buttons may call.
  t.Method("ShowInterstial", &AdsScript::ShowInterstial).Method("ShowVideo", &AdsScript::ShowVideo);
}

}  // namespace hammerhold
