/*
 * One object plays both ad networks: it hands itself out as the SDK and as the video service, and
 * creates the single ads. Requests from all of them go into one shared list, calls, so a test can
 * check their order across networks; queries and RemoveListener leave no entry. The test decides
 * readiness through loaded and ready, and raises video results with Finish.
 */
#pragma once
// Ad networks driven by the test: every call is written down, nothing loads
// by itself, and the test raises each event when it wants it.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace hammerhold::testing {

class ScriptedAds final : public engine::AdBackend, engine::AdSdk, engine::VideoAdService {
 public:
  class ScriptedAd final : public engine::Ad {
   public:
    ScriptedAd(ScriptedAds& ads, std::string kind, std::string adUnitId)
        : kind(std::move(kind)), adUnitId(std::move(adUnitId)), ads_(ads) {}
    void Load(const engine::AdRequest&) override { ads_.calls.push_back(kind + " load"); }
    // A destroyed ad stays unloaded even if the test sets loaded afterwards.
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override {
      ads_.calls.push_back(kind + " show");
      // Showing uses the ad up, so the test must set loaded again before the next one. Load itself
      // never sets it.
      loaded = false;
    }
    void Destroy() override {
      ads_.calls.push_back(kind + " destroy");
      destroyed = true;
    }

    const std::string kind, adUnitId;
    bool loaded = false, destroyed = false;

   private:
    // A plain reference: a caller that still holds the shared ad must not use it after the
    // ScriptedAds is gone.
    ScriptedAds& ads_;
  };

  class ScriptedVideo final : public engine::RewardedVideoAd {
   public:
    explicit ScriptedVideo(ScriptedAds& ads) : ads_(ads) {}
    void Load(const engine::AdRequest&, const std::string& id) override {
      ads_.calls.push_back("rewarded load " + id);
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
      ads_.calls.push_back("rewarded show");
      loaded = false;
    }
    bool loaded = false;

   private:
    ScriptedAds& ads_;
  };

  // The two network bases are inherited privately, so outside code gets these interfaces only
  // through Sdk() and Videos().
  engine::AdSdk& Sdk() override { return *this; }
  engine::VideoAdService& Videos() override { return *this; }

  // First network.
  void Initialize(const std::string& applicationId) override { calls.push_back("initialize " + applicationId); }
  std::shared_ptr<engine::Ad> CreateBanner(const std::string& id, engine::AdSize, engine::AdPosition) override {
    calls.push_back("create banner " + id);
    // Ownership is shared with the caller, so the test can still inspect the ad, for example its
    // destroyed flag, after the caller has let go of it.
    return banners.emplace_back(std::make_shared<ScriptedAd>(*this, "banner", id));
  }
  std::shared_ptr<engine::Ad> CreateInterstitial(const std::string& id) override {
    calls.push_back("create interstitial " + id);
    return interstitials.emplace_back(std::make_shared<ScriptedAd>(*this, "interstitial", id));
  }
  engine::RewardedVideoAd& RewardBasedVideo() override { return video; }

  // Second network.
  void AddListener(engine::VideoAdListener& l) override {
    calls.push_back("add listener");
    // Listeners are not owned and must be removed before they die. One added twice is called
    // twice, and a single RemoveListener drops both entries.
    listeners.push_back(&l);
  }
  void RemoveListener(engine::VideoAdListener& l) override { std::erase(listeners, &l); }
  void Initialize(const std::string& gameId, bool testMode) override {
    calls.push_back("initialize videos " + gameId + (testMode ? " test" : " live"));
  }
  // Show neither checks nor clears this, unlike loaded on the ads: a placement stays ready until
  // the test erases it.
  bool IsReady(const std::string& placement) const override { return ready.count(placement) > 0; }
  void Show(const std::string& placement) override { calls.push_back("videos show " + placement); }
  void SetBannerPosition(engine::BannerPosition) override { calls.push_back("videos banner position"); }
  void ShowBanner(const std::string& placement) override { calls.push_back("videos banner " + placement); }

  void Finish(const std::string& placement, engine::ShowResult result) {
    // Loops over a copy, so a listener may add or remove listeners from its callback without
    // breaking the loop. One removed midway still gets this event, so it must still be alive.
    for (auto* l : std::vector(listeners)) l->OnVideoAdFinish(placement, result);
  }
  // Matches the whole entry: "rewarded load" does not find "rewarded load abc".
  bool Called(const std::string& call) const { return std::count(calls.begin(), calls.end(), call) > 0; }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<ScriptedAd>> banners, interstitials;
  ScriptedVideo video{*this};
  std::set<std::string> ready;  // placements of the second network that are ready
  std::vector<engine::VideoAdListener*> listeners;
};

}  // namespace hammerhold::testing
