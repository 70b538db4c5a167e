#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Engine;
class Text;

// What the stand-in ad networks put on screen, on a canvas of its own above
// the game's: the first network's banner strip along the bottom, the second
// network's banner at the bottom centre, and one full-screen ad at a time
// (an interstitial with a close button, or a video with a countdown and a
// skip button). The objects, hidden until used, are made in the current
// scene and again after a scene change; their names are for scenarios:
// AdBanner, AdSecondBanner, AdInterstitial, AdClose, AdVideo, AdCountdown,
// AdSkip, AdVideoClose.
class StandInOverlay {
 public:
  using Action = std::function<void()>;
  struct Video {
    std::string title, detail;
    std::string countdown;  // before the seconds left: "Reward in "
    std::string endText;    // once they are up
    double seconds = 5;
  };

  // Once a frame, before anything is shown: makes the objects if the scene lacks them.
  void Ensure(Engine& engine);
  // A banner's text, or none to hide it; a click on it runs onClick.
  void SetBanner(const std::optional<std::string>& text, Action onClick = nullptr);
  void SetSecondBanner(const std::optional<std::string>& text);
  void OpenInterstitial(const std::string& detail, Action onClose);
  // onEnd when the countdown reaches 0; onClose(finished) when the skip
  // button (false) or, after the end, the close button (true) is pressed.
  void OpenVideo(const Video& video, Action onEnd, std::function<void(bool finished)> onClose);
  // The countdown, in real seconds.
  void Tick(double seconds);

 private:
  void Build(Engine& engine);
  void CloseVideo(bool finished);

  Ref<SceneObject> root_, banner_, secondBanner_, interstitial_, video_;
  Ref<SceneObject> skip_, videoClose_, fill_;
  Ref<Text> bannerText_, secondBannerText_, interstitialText_, videoTitle_, videoDetail_, countdown_;
  Action bannerClick_, onInterstitialClose_, onEnd_;
  std::function<void(bool)> onVideoClose_;
  Video playing_;
  double videoLeft_ = 0;
};

}  // namespace engine
