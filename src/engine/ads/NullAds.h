/*
 * Answers for both ad networks with one object that does nothing. It hands itself out as the SDK
 * and as the video service, so callers can create, load and show ads without asking whether a
 * network exists. Readiness questions get false, and no handler or listener is called.
 */
#pragma once
#include "engine/ads/AdService.h"

namespace engine {

// Networks that never fill: nothing loads, nothing shows, no event comes.
// Headless runs and tests that do not look at ads use these.
class NullAds final : public AdBackend, AdSdk, VideoAdService {
 public:
  AdSdk& Sdk() override { return *this; }
  VideoAdService& Videos() override { return *this; }

 private:
  class NullAd final : public Ad {
   public:
    void Load(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
  };
  class NullVideo final : public RewardedVideoAd {
   public:
    void Load(const AdRequest&, const std::string&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
  };

  void Initialize(const std::string&) override {}
  std::shared_ptr<Ad> CreateBanner(const std::string&, AdSize, AdPosition) override {
    // A real object rather than null, so the caller can set its events and call it without a
    // check.
    return std::make_shared<NullAd>();
  }
  std::shared_ptr<Ad> CreateInterstitial(const std::string&) override { return std::make_shared<NullAd>(); }
  // The same member each time, so the reference holds for as long as this backend lives.
  RewardedVideoAd& RewardBasedVideo() override { return video_; }

  void AddListener(VideoAdListener&) override {}
  void RemoveListener(VideoAdListener&) override {}
  void Initialize(const std::string&, bool) override {}
  bool IsReady(const std::string&) const override { return false; }
  void Show(const std::string&) override {}
  void SetBannerPosition(BannerPosition) override {}
  void ShowBanner(const std::string&) override {}

  NullVideo video_;
};

}  // namespace engine
