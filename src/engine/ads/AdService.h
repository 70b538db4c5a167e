#pragma once
// The two kinds of ad network the game talks to, as the game sees them.
//
// The first network serves banners, interstitials and rewarded videos, each
// addressed by an ad-unit identifier, and reports through the handlers of
// each ad. The second serves videos and a banner by placement name under a
// game identifier, and reports to its listeners. Every event arrives on the
// main thread, in the frame after what caused it.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

// An ad request; the default one carries no options.
struct AdRequest {};

struct AdReward {
  std::string type;
  double amount = 0;
};

// The handlers of one ad. An empty handler is skipped; removing a handler
// is making it empty.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> started;                  // rewarded videos only
  std::function<void(const AdReward&)> rewarded;  // rewarded videos only
  std::function<void()> closed;
  std::function<void()> leavingApplication;
};

enum class AdSize { SmartBanner };  // the screen's width, a height the network picks
enum class AdPosition { Bottom };

// A banner or an interstitial of the first network.
class Ad {
 public:
  virtual ~Ad() = default;
  AdEvents events;
  virtual void Load(const AdRequest& request) = 0;
  // Answers at once; true only when Show would display an ad.
  virtual bool IsLoaded() const = 0;
  // Interstitials; a banner shows itself once loaded.
  virtual void Show() = 0;
  // The ad disappears and sends no more events.
  virtual void Destroy() = 0;
};

// The first network's one rewarded-video object, shared by the whole app.
class RewardedVideoAd {
 public:
  virtual ~RewardedVideoAd() = default;
  AdEvents events;
  virtual void Load(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  // Once, before any ad is made.
  virtual void Initialize(const std::string& applicationId) = 0;
  virtual std::shared_ptr<Ad> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  virtual std::shared_ptr<Ad> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual RewardedVideoAd& RewardBasedVideo() = 0;
};

enum class ShowResult { Failed, Skipped, Finished };
enum class BannerPosition { BottomCenter };

class VideoAdListener {
 public:
  virtual ~VideoAdListener() = default;
  virtual void OnVideoAdReady(const std::string& placement) = 0;
  virtual void OnVideoAdError(const std::string& message) = 0;
  virtual void OnVideoAdStart(const std::string& placement) = 0;
  virtual void OnVideoAdFinish(const std::string& placement, ShowResult result) = 0;
};

class VideoAdService {
 public:
  virtual ~VideoAdService() = default;
  virtual void AddListener(VideoAdListener& listener) = 0;
  virtual void RemoveListener(VideoAdListener& listener) = 0;
  // Once, after the listener is added.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(const std::string& placement) const = 0;
  // Plays the placement; the listeners hear how it finished.
  virtual void Show(const std::string& placement) = 0;
  virtual void SetBannerPosition(BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& placement) = 0;
};

// What plugs the two networks into the engine (see AdServices).
class AdBackend {
 public:
  virtual ~AdBackend() = default;
  virtual AdSdk& Sdk() = 0;
  virtual VideoAdService& Videos() = 0;
  // Once a frame, after the routines. Ads load and play in real time, since
  // they are shown while the game is paused too.
  virtual void Update(Engine&) {}
};

}  // namespace engine
