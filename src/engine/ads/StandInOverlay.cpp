/*
 * Builds and runs the on-screen pages of the simulated ads. Ensure must come first in a scene, as
 * the other calls write to the objects it builds. The pages are made once, hidden, and then reused
 * by changing their texts and switching them on or off. The buttons' listeners are fixed when
 * built, while the actions they lead to sit in members that each opening replaces. A video's state
 * is kept in its buttons: skip showing means the countdown runs, close showing means it has ended.
 */
#include "engine/ads/StandInOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr int kAboveTheGame = 1000;

struct Place {
  Vec2 anchorMin, anchorMax, pivot, position, size;
};

Place Centre(Vec2 position, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
const Place kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
// The pivot is the button's centre, so with a width of 190 its right edge lies 120 - 95 = 25 units
// inside the parent's.
const Place kTopRight{{1, 1}, {1, 1}, {0.5f, 0.5f}, {-120, -60}, {190, 72}};
const Color kCloseColour{0.6f, 0.16f, 0.14f, 1};

SceneObject& Element(Engine& engine, SceneObject* parent, const std::string& name, const Place& p,
                     std::optional<Color> fill = std::nullopt) {
  SceneObject& o = engine.CreateObject(name, parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchorMin = p.anchorMin;
  rect.anchorMax = p.anchorMax;
  rect.pivot = p.pivot;
  rect.anchoredPosition = p.position;
  rect.sizeDelta = p.size;
  if (fill) o.AddComponent<Image>().color = *fill;
  return o;
}

Text& Label(Engine& engine, SceneObject& parent, const std::string& name, const Place& p, const std::string& text,
            int size, Color color = {1, 1, 1, 1}) {
  auto& t = Element(engine, &parent, name, p).AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = ETextAnchor::MiddleCenter;
  t.color = color;
  // Lets a press on the words reach the button beneath them.
  t.raycastTarget = false;
  return t;
}

SceneObject& PushButton(Engine& engine, SceneObject& parent, const std::string& name, const Place& p,
                        const std::string& text, Color color, std::function<void()> onClick) {
  SceneObject& o = Element(engine, &parent, name, p, color);
  o.AddComponent<Button>().onClick.AddListener(std::move(onClick));
  Label(engine, o, "Label", kFill, text, 30);
  return o;
}

}  // namespace

void StandInOverlay::Ensure(Engine& engine) {
  // The reference reads as empty once its object is gone with the old scene, and that triggers a
  // rebuild.
  if (!root_) Build(engine);
}

void StandInOverlay::Build(Engine& engine) {
  SceneObject& root = Element(engine, nullptr, "AdOverlay", kFill);
  root.AddComponent<Canvas>().sortingOrder = kAboveTheGame;
  root_ = &root;

  banner_ = &Element(engine, &root, "AdBanner", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 64}}, Color{0.97f, 0.82f, 0.25f, 1});
  // Looks up bannerClick_ at the press, so SetBanner can change the action without touching the
  // listener.
  banner_->AddComponent<Button>().onClick.AddListener([this] {
    if (bannerClick_) bannerClick_();
  });
  bannerText_ = &Label(engine, *banner_, "Label", kFill, "", 24, {0.1f, 0.08f, 0.02f, 1});

  secondBanner_ = &Element(engine, &root, "AdSecondBanner", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {760, 64}},
                           Color{0.2f, 0.72f, 0.7f, 1});
  secondBannerText_ = &Label(engine, *secondBanner_, "Label", kFill, "", 24, {0.02f, 0.1f, 0.1f, 1});

  interstitial_ = &Element(engine, &root, "AdInterstitial", kFill, Color{0.1f, 0.12f, 0.2f, 1});
  SceneObject& art = Element(engine, interstitial_.Get(), "Art", Centre({0, 40}, {760, 330}), Color{0.85f, 0.35f, 0.2f, 1});
  Label(engine, art, "Title", Centre({0, 60}, {740, 100}), "Test interstitial", 64);
  interstitialText_ = &Label(engine, art, "Detail", Centre({0, -40}, {740, 60}), "", 26);
  Label(engine, *interstitial_, "Badge", {{0, 1}, {0, 1}, {0, 1}, {30, -20}, {200, 40}}, "Test ad", 26,
        {0.97f, 0.82f, 0.25f, 1});
  PushButton(engine, *interstitial_, "AdClose", kTopRight, "Close  X", kCloseColour, [this] {
    interstitial_->SetActive(false);
    // The action is taken out of the member before it runs, so it runs once and may itself open
    // another ad without having its new action wiped.
    if (Action done = std::exchange(onInterstitialClose_, nullptr)) done();
  });

  video_ = &Element(engine, &root, "AdVideo", kFill, Color{0.02f, 0.02f, 0.04f, 1});
  videoTitle_ = &Label(engine, *video_, "Title", Centre({0, 150}, {1000, 90}), "", 54);
  videoDetail_ = &Label(engine, *video_, "Detail", Centre({0, 80}, {1000, 50}), "", 26, {0.75f, 0.78f, 0.85f, 1});
  SceneObject& bar = Element(engine, video_.Get(), "Progress", Centre({0, 0}, {820, 28}), Color{0.25f, 0.26f, 0.3f, 1});
  fill_ = &Element(engine, &bar, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, Color{0.3f, 0.75f, 0.35f, 1});
  countdown_ = &Label(engine, *video_, "AdCountdown", Centre({0, -70}, {900, 60}), "", 34);
  skip_ = &PushButton(engine, *video_, "AdSkip", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-140, 110}, {210, 72}}, "Skip  >>",
                      {0.3f, 0.32f, 0.38f, 1}, [this] { CloseVideo(false); });
  videoClose_ = &PushButton(engine, *video_, "AdVideoClose", kTopRight, "Close  X", kCloseColour,
                            [this] { CloseVideo(true); });

  // Hidden last, when all the children exist. Tick relies on the video page being inactive until
  // OpenVideo.
  for (auto* o : {banner_.Get(), secondBanner_.Get(), interstitial_.Get(), video_.Get()}) o->SetActive(false);
}

void StandInOverlay::SetBanner(const std::optional<std::string>& text, Action onClick) {
  // Hiding the strip also drops the old click action, since onClick is then empty by default.
  bannerClick_ = std::move(onClick);
  if (text) bannerText_->text = *text;
  banner_->SetActive(text.has_value());
}

void StandInOverlay::SetSecondBanner(const std::optional<std::string>& text) {
  if (text) secondBannerText_->text = *text;
  secondBanner_->SetActive(text.has_value());
}

void StandInOverlay::OpenInterstitial(const std::string& detail, Action onClose) {
  // The interrupted video reports its close as unfinished before this page's action is stored.
  if (video_->ActiveSelf()) CloseVideo(false);  // one full-screen ad at a time
  interstitialText_->text = detail;
  onInterstitialClose_ = std::move(onClose);
  interstitial_->SetActive(true);
}

void StandInOverlay::OpenVideo(const Video& video, Action onEnd, std::function<void(bool finished)> onClose) {
  if (video_->ActiveSelf()) CloseVideo(false);
  // The replaced interstitial still gets its close action, so its owner is not left waiting for an
  // event.
  if (interstitial_->ActiveSelf()) {
    interstitial_->SetActive(false);
    if (Action done = std::exchange(onInterstitialClose_, nullptr)) done();
  }
  playing_ = video;
  videoLeft_ = video.seconds;
  onEnd_ = std::move(onEnd);
  onVideoClose_ = std::move(onClose);
  videoTitle_->text = video.title;
  videoDetail_->text = video.detail;
  // Skip must be on before the Tick below, which returns early without it.
  skip_->SetActive(true);
  videoClose_->SetActive(false);
  video_->SetActive(true);
  // Writes the first countdown text and resets the bar at once. A video of 0 seconds ends here, so
  // onEnd can run before OpenVideo returns.
  Tick(0);
}

void StandInOverlay::Tick(double seconds) {
  // Nothing to count before the objects exist, while no video is open, or once the countdown has
  // ended and skip is hidden.
  if (!video_ || !video_->ActiveSelf() || !skip_->ActiveSelf()) return;
  videoLeft_ = std::max(0.0, videoLeft_ - seconds);
  // The played share, from 0 to 1, which becomes the bar's right anchor. With 3.2 of 5 seconds
  // left it is 1 - 0.64 = 0.36. A length of 0 counts as fully played, which avoids dividing by
  // zero.
  const float done = playing_.seconds > 0 ? static_cast<float>(1 - videoLeft_ / playing_.seconds) : 1.0f;
  fill_->GetComponent<RectTransform>()->anchorMax = {done, 1};
  if (videoLeft_ > 0) {
    // Rounded up, so 3.2 seconds left reads "4 s" and the text never shows 0 while time remains.
    countdown_->text = playing_.countdown + std::to_string(static_cast<int>(std::ceil(videoLeft_))) + " s";
    return;
  }
  countdown_->text = playing_.endText;
  // Hiding skip also stops later ticks. The buttons change before the end action runs, so it finds
  // the page in its final state.
  skip_->SetActive(false);
  videoClose_->SetActive(true);
  if (Action end = std::exchange(onEnd_, nullptr)) end();
}

void StandInOverlay::CloseVideo(bool finished) {
  video_->SetActive(false);
  // A video closed early must not run its end action later. After a full countdown the member is
  // already empty.
  onEnd_ = nullptr;
  // Emptied before the call, so the action may open another video and its new close action
  // survives.
  if (auto done = std::exchange(onVideoClose_, nullptr)) done(finished);
}

}  // namespace engine
