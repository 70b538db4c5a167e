#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/ads/LocalTime.h"

namespace engine {
class AdSdk;
class VideoAdService;
}  // namespace engine

namespace hammerhold {

// Raised with the ad controller as sender.
using OnRewardedVideoEvent = std::function<void(engine::Object& sender)>;

// The game's advertising: a banner along the bottom, interstitials when the
// controller asks for one but never less than 45 seconds apart, rewarded
// videos on request. The first network serves all three; the second stands
// by with its videos when the first has none loaded, and its banner when
// the first network's banner fails.
class AdsScript : public engine::Component, public engine::VideoAdListener {
 public:
  static void Describe(engine::TypeBuilder<AdsScript>& t);
  AdsScript();
  ~AdsScript() override;

  // Handlers of OnRewardedVideo; Add gives the key that removes it.
  int AddOnRewardedVideo(OnRewardedVideoEvent handler);
  void RemoveOnRewardedVideo(int key);

  // The second network's game identifier; empty, it is never used.
  std::string placementId;
  std::shared_ptr<engine::Ad> bannerView;
  std::shared_ptr<engine::Ad> interstitial;
  engine::RewardedVideoAd* rewardBasedVideo = nullptr;
  std::optional<LocalTime> dtInterstialTime;  // when the last interstitial request was let through
  LocalClock localClock = LocalNow;           // injectable, for tests

  void Start() override;
  void OnDestroy() override;

  void ShowInterstial();
  void ShowVideo();
  bool IsLoaded() const;

  // The second network's listener.
  void OnVideoAdReady(const std::string& placement) override;
  void OnVideoAdError(const std::string& message) override;
  void OnVideoAdStart(const std::string& placement) override;
  void OnVideoAdFinish(const std::string& placement, engine::ShowResult result) override;

 private:
  engine::AdSdk& Sdk() const;
  engine::VideoAdService& Videos() const;
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardedVideo();
  void ShowBannerWhenReady();
  engine::Routine BannerWhenReady();
  void RaiseOnRewardedVideo();

  std::map<int, OnRewardedVideoEvent> onRewardedVideo_;
  int nextHandlerKey_ = 1;
  bool listening_ = false;
};

}  // namespace hammerhold
