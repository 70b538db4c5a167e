/*
 * Simulates both ad networks on a clock of its own. Loads and shows become timed entries in one
 * queue; the per-frame Update advances the clock, ticks the overlay and runs the entries that are
 * due, which call the handlers or listeners and put pages on the screen. The settings force
 * failures, and a seeded generator draws the fills, so the same seed and order of draws give the
 * same outcome. Presses on the overlay's buttons report directly, without passing through the
 * queue.
 */
#include "engine/ads/StandInAds.h"

#include <functional>
#include <map>
#include <optional>
#include <random>

#include "engine/ads/StandInOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// These strings must match the ones looked up in settings.failing below; a name changed on one
// side alone would no longer make anything fail.
const std::vector<std::string>& StandInAdSettings::FailureNames() {
  static const std::vector<std::string> names = {"banner",        "interstitial", "rewarded",
                                                 "second-banner", "second-video", "second-rewarded"};
  return names;
}

namespace {

// A copy runs: a handler may replace the handlers of its own ad.
template <class Handler, class... Args>
void Fire(Handler handler, const Args&... args) {
  if (handler) handler(args...);
}

// The clock, the queue of what happens next and the screen, shared by the
// two networks and their ads.
class Network {
 public:
  explicit Network(const StandInAdSettings& settings) : settings(settings), rng_(settings.seed) {}

  // The delay counts from the clock's last Update, so a delay of 0 means the next pass over the
  // queue, not an immediate call.
  void After(double seconds, std::function<void()> what) { queue_.push_back({now_ + seconds, std::move(what)}); }
  // The reason a load brings no ad, or none when it brings one.
  std::optional<std::string> LoadFailure(const std::string& kind) {
    // Tested before the draw, so a forced failure uses up no random number.
    if (settings.failing.count(kind)) return "Internal error (stand-in failure setting '" + kind + "')";
    if (NoFill()) return "No fill";
    return std::nullopt;
  }
  // The draw lies in [0, 1), so a fill rate of 1 always fills and 0 never does. At 0.7 a draw of
  // 0.69 fills and one of 0.7 does not.
  bool NoFill() { return std::uniform_real_distribution<double>(0, 1)(rng_) >= settings.fillRate; }
  // Work that needs the scene runs here, in the frame.
  void Update(Engine& engine) {
    now_ += engine.time.UnscaledDeltaTime();
    // Comes before the due entries because they write to overlay objects, which a scene change may
    // have removed.
    overlay.Ensure(engine);
    overlay.Tick(engine.time.UnscaledDeltaTime());
    // Due entries leave the queue before any of them runs. They may call After, and its push_back
    // would invalidate the iterators of this loop. What they add waits for the next Update, even
    // with a delay of 0.
    std::vector<Pending> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
      // The small tolerance keeps rounding in the summed frame times from holding an entry back
      // one more frame.
      if (it->at <= now_ + 1e-9) {
        due.push_back(std::move(*it));
        it = queue_.erase(it);
      } else {
        ++it;
      }
    }
    // Entries due in the same frame run in the order they were queued, not by their due times.
    for (auto& p : due) p.what();
  }

  const StandInAdSettings settings;
  StandInOverlay overlay;

 private:
  struct Pending {
    double at;
    std::function<void()> what;
  };
  double now_ = 0;
  std::vector<Pending> queue_;
  std::mt19937 rng_;
};

enum class Kind { Banner, Interstitial };

// Must be owned by a shared_ptr, as the queued work takes weak or shared pointers to it. A load
// holds it weakly, so an ad dropped while loading just vanishes; a show holds it strongly until
// the page has closed.
class StandInAd final : public Ad, public std::enable_shared_from_this<StandInAd> {
 public:
  StandInAd(Network& network, Kind kind, std::string adUnitId)
      : network_(network), kind_(kind), adUnitId_(std::move(adUnitId)) {}

  void Load(const AdRequest&) override {
    // A second Load during a running one is ignored, so one wait gives one loaded or failed event.
    if (destroyed_ || loading_) return;
    loading_ = true;
    network_.After(network_.settings.loadSeconds, [self = weak_from_this()] {
      if (auto ad = self.lock()) ad->Loaded();
    });
  }
  bool IsLoaded() const override { return loaded_ && !destroyed_; }
  void Show() override {
    if (kind_ != Kind::Interstitial || !IsLoaded()) return;
    // An interstitial is used up when Show is called, not when it appears, so a second Show before
    // the next Update does nothing.
    loaded_ = false;
    network_.After(0, [self = shared_from_this()] {
      // Destroy may have been called between Show and this entry.
      if (self->destroyed_) return;
      Fire(self->events.opening);
      self->network_.overlay.OpenInterstitial("ad unit " + self->adUnitId_, [self] {
        if (!self->destroyed_) Fire(self->events.closed);
      });
    });
  }
  void Destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    // Dropping the handlers silences the ad and releases whatever they captured. Doing so from
    // inside a handler works because Fire runs a copy.
    events = {};
    // Captures the network instead of the ad, since the ad may be gone when the entry runs. An
    // empty text hides the strip.
    if (kind_ == Kind::Banner && shown_) network_.After(0, [&n = network_] { n.overlay.SetBanner({}); });
  }

 private:
  void Loaded() {
    loading_ = false;
    if (destroyed_) return;
    if (auto failure = network_.LoadFailure(kind_ == Kind::Banner ? "banner" : "interstitial")) {
      Fire(events.failedToLoad, *failure);
      return;
    }
    loaded_ = true;
    Fire(events.loaded);
    // Checks destroyed_ again because the loaded handler may have called Destroy, and the strip
    // would then appear with nobody left to hide it.
    if (kind_ == Kind::Banner && !destroyed_) {
      shown_ = true;
      // The overlay keeps this click action until the banner is next set, so a weak pointer stops
      // it from keeping the ad alive.
      network_.overlay.SetBanner("Test ad  |  banner  |  " + adUnitId_,
                                 [self = weak_from_this()] {
                                   auto ad = self.lock();
                                   if (!ad || ad->destroyed_) return;
                                   Fire(ad->events.opening);
                                   Fire(ad->events.leavingApplication);
                                 });
    }
  }

  Network& network_;
  const Kind kind_;
  const std::string adUnitId_;
  bool loading_ = false, loaded_ = false, destroyed_ = false, shown_ = false;
};

class StandInRewardedVideo final : public RewardedVideoAd {
 public:
  explicit StandInRewardedVideo(Network& network) : network_(network) {}

  void Load(const AdRequest&, const std::string& adUnitId) override {
    // One video at a time: Load does nothing while one is loading or waiting to be shown. After
    // Show it is accepted again, even before the page has closed.
    if (loading_ || loaded_) return;
    adUnitId_ = adUnitId;
    loading_ = true;
    // Capturing plain this is enough here, since the queue and this object are members of the same
    // backend.
    network_.After(network_.settings.loadSeconds, [this] {
      loading_ = false;
      if (auto failure = network_.LoadFailure("rewarded")) {
        Fire(events.failedToLoad, *failure);
        return;
      }
      loaded_ = true;
      Fire(events.loaded);
    });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_) return;
    loaded_ = false;
    network_.After(0, [this] {
      Fire(events.opening);
      Fire(events.started);
      StandInOverlay::Video page{"Test rewarded video", "ad unit " + adUnitId_, "Reward in ", "Reward earned",
                                 network_.settings.videoSeconds};
      // The reward fires when the countdown ends, before the page is closed. A skipped video
      // therefore sends closed without rewarded.
      network_.overlay.OpenVideo(
          page,
          [this] {
            Fire(events.rewarded, AdReward{"coins", 10});
          },
          [this](bool) { Fire(events.closed); });
    });
  }

 private:
  Network& network_;
  std::string adUnitId_;
  bool loading_ = false, loaded_ = false;
};

class StandInVideoService final : public VideoAdService {
 public:
  explicit StandInVideoService(Network& network) : network_(network) {}

  void AddListener(VideoAdListener& listener) override { listeners_.push_back(&listener); }
  void RemoveListener(VideoAdListener& listener) override { std::erase(listeners_, &listener); }
  void Initialize(const std::string& gameId, bool testMode) override {
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    Log::Info("Stand-in video network started for game " + gameId + (testMode ? " in test mode" : ""));
    // Each placement loads on its own, and the listeners hear of it when it is ready.
    for (const char* placement : {"video", "rewardedVideo", "banner"}) Prepare(placement);
  }
  bool IsReady(const std::string& placement) const override {
    auto it = ready_.find(placement);
    return it != ready_.end() && it->second;
  }
  void Show(const std::string& placement) override {
    const bool ready = IsReady(placement);
    // Readiness is taken at the call and remembered in the entry below, so a second Show before
    // the next Update finds the placement not ready and reports a failure.
    if (ready) ready_[placement] = false;
    network_.After(0, [this, placement, ready] {
      // Any placement other than "video" follows the second-rewarded setting.
      const std::string failing = placement == "video" ? "second-video" : "second-rewarded";
      if (!ready || network_.settings.failing.count(failing)) {
        Tell([&](VideoAdListener& l) { l.OnVideoAdError("placement " + placement + " could not play"); });
        Tell([&](VideoAdListener& l) { l.OnVideoAdFinish(placement, ShowResult::Failed); });
        // Reload only if this Show used up a ready video. Otherwise a placement still loading
        // would get a second load running beside the first.
        if (ready) Prepare(placement);
        return;
      }
      Tell([&](VideoAdListener& l) { l.OnVideoAdStart(placement); });
      const bool rewarded = placement == "rewardedVideo";
      StandInOverlay::Video page{rewarded ? "Test rewarded video (second network)" : "Test video (second network)",
                                 "game " + gameId_ + "  |  placement " + placement,
                                 rewarded ? "Reward in " : "Skip or wait ", rewarded ? "Reward earned" : "Video over",
                                 network_.settings.videoSeconds};
      network_.overlay.OpenVideo(page, [] {}, [this, placement](bool finished) {
        Tell([&](VideoAdListener& l) {
          l.OnVideoAdFinish(placement, finished ? ShowResult::Finished : ShowResult::Skipped);
        });
        // Runs after the listeners have heard the result, so the next video starts loading only
        // once this one is over.
        Prepare(placement);
      });
    });
  }
  void SetBannerPosition(BannerPosition) override {}  // bottom centre is the only one
  void ShowBanner(const std::string& placement) override {
    // Unlike a video, the banner stays ready after it is shown.
    if (!IsReady(placement)) return;
    network_.After(0, [this] {
      network_.overlay.SetSecondBanner("Second network test banner  |  game " + gameId_);
    });
  }

 private:
  // A placement gets ready after a load; one that does not fill tries again.
  void Prepare(const std::string& placement) {
    network_.After(network_.settings.loadSeconds, [this, placement] {
      // A retry is a new entry a full loadSeconds later, so a placement that never fills keeps
      // trying without blocking a frame.
      const bool never = placement == "banner" && network_.settings.failing.count("second-banner");
      if (never || network_.NoFill()) {
        Prepare(placement);
        return;
      }
      ready_[placement] = true;
      Tell([&](VideoAdListener& l) { l.OnVideoAdReady(placement); });
    });
  }
  template <class F>
  void Tell(F&& f) {
    // Each listener is looked up again before its call, so one removed during the round is
    // skipped, and one added during it is not told until the next event.
    const auto listeners = listeners_;  // a listener may leave while it hears
    for (VideoAdListener* l : listeners)
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
  }

  Network& network_;
  std::vector<VideoAdListener*> listeners_;
  // A placement that has never become ready has no entry, which counts as not ready.
  std::map<std::string, bool> ready_;
  std::string gameId_;
  bool initialized_ = false;
};

class StandInAds final : public AdBackend, AdSdk {
 public:
  explicit StandInAds(const StandInAdSettings& settings) : network_(settings), video_(network_), videos_(network_) {}

  AdSdk& Sdk() override { return *this; }
  VideoAdService& Videos() override { return videos_; }
  void Update(Engine& engine) override { network_.Update(engine); }

 private:
  void Initialize(const std::string& applicationId) override {
    Log::Info("Stand-in ad network started for application " + applicationId);
  }
  std::shared_ptr<Ad> CreateBanner(const std::string& adUnitId, AdSize, AdPosition) override {
    return std::make_shared<StandInAd>(network_, Kind::Banner, adUnitId);
  }
  std::shared_ptr<Ad> CreateInterstitial(const std::string& adUnitId) override {
    return std::make_shared<StandInAd>(network_, Kind::Interstitial, adUnitId);
  }
  RewardedVideoAd& RewardBasedVideo() override { return video_; }

  // Declared first because the two members below keep references to it: it is built before them
  // and destroyed after them.
  Network network_;
  StandInRewardedVideo video_;
  StandInVideoService videos_;
};

}  // namespace

std::unique_ptr<AdBackend> MakeStandInAds(const StandInAdSettings& settings) {
  return std::make_unique<StandInAds>(settings);
}

}  // namespace engine
