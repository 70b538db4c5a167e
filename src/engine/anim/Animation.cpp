#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Animation::Describe(TypeBuilder<Animation>& t) {
  t.Field("clips", &Animation::clips);
  t.Field("defaultClip", &Animation::defaultClip);
  t.Field("playAutomatically", &Animation::playAutomatically);
}

void Animation::LoadClips() {
  loaded_ = true;
  Register();
  for (auto& name : clips) {
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) continue;
    try {
      states_.emplace_back(Library().Clip(name));
      names_.push_back(states_.back().Name());
    } catch (const AnimationAssetError& e) {
      // One broken clip should not silence the others.
      Log::Error("Animation on '" + GameObject().Name() + "': " + e.what());
    }
  }
}

void Animation::Start() {
  Load();
  // Code that played a clip before the first frame has the last word.
  if (!playAutomatically || IsPlaying()) return;
  if (!defaultClip.empty()) Play(defaultClip);
  else if (!states_.empty()) Play(states_.front().Name());
}

AnimationState* Animation::Find(const std::string& name, bool warn) {
  Load();
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return &states_[i];
  // Once per name: game code asks again every step.
  if (warn && warned_.insert(name).second)
    Log::Warning("Animation on '" + GameObject().Name() + "' has no clip '" + name + "'");
  return nullptr;
}

void Animation::Rewind(AnimationState& s) {
  s.playing_ = false;
  s.time_ = 0;
  s.weight_ = s.targetWeight_ = s.fadeRate_ = 0;
}

bool Animation::Play(const std::string& name) {
  AnimationState* target = Find(name, true);
  if (!target) return false;
  // Units ask for their clip every step: only a real change poses again.
  // A state that is not playing is all zeros, so only playing ones change.
  bool changed = !target->playing_ || target->weight_ != 1 || target->targetWeight_ != 1 || target->fadeRate_ != 0;
  for (auto& s : states_)
    if (&s != target && s.playing_) {
      Rewind(s);
      changed = true;
    }
  if (!target->playing_) target->time_ = 0;
  target->playing_ = true;
  target->weight_ = target->targetWeight_ = 1;
  target->fadeRate_ = 0;
  if (changed) MarkChanged();
  return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
  if (fadeLength <= 0) return Play(name);
  AnimationState* target = Find(name, true);
  if (!target) return false;
  bool changed = !target->playing_;
  if (!target->playing_) {
    target->time_ = 0;
    target->weight_ = 0;
    target->playing_ = true;
  }
  for (auto& s : states_) {
    if (!s.playing_) continue;
    const float targetWeight = &s == target ? 1.0f : 0.0f, rate = 1 / fadeLength;
    changed = changed || s.targetWeight_ != targetWeight || s.fadeRate_ != rate;
    s.targetWeight_ = targetWeight;
    s.fadeRate_ = rate;
  }
  if (changed) MarkChanged();
  return true;
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = Find(name, true)) {
    Rewind(*s);
    MarkChanged();
  }
}

void Animation::Stop() {
  Load();
  for (auto& s : states_) Rewind(s);
  MarkChanged();
}

bool Animation::IsPlaying(const std::string& name) {
  const AnimationState* s = Find(name, false);
  return s && s->playing_;
}

bool Animation::IsPlaying() {
  Load();
  return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s.playing_; });
}

const AnimationState* Animation::State(const std::string& name) { return Find(name, false); }

void Animation::Advance(float dt) {
  Load();
  bool playing = false;
  for (auto& s : states_) {
    if (!s.playing_) continue;
    playing = true;
    s.time_ += dt;
    const float step = s.fadeRate_ * dt;
    if (s.weight_ < s.targetWeight_) s.weight_ = std::min(s.targetWeight_, s.weight_ + step);
    else if (s.weight_ > s.targetWeight_) s.weight_ = std::max(s.targetWeight_, s.weight_ - step);
  }
  if (!playing) return;
  // Pose first, so a clip that ends now leaves its last frame behind.
  ApplyPose();
  for (auto& s : states_) {
    if (!s.playing_) continue;
    const bool ended = s.Clip().wrapMode == EWrapMode::Once && s.time_ >= s.Length();
    const bool fadedOut = s.targetWeight_ == 0 && s.weight_ == 0;
    if (ended || fadedOut) Rewind(s);
  }
  Posed();
}

void Animation::ApplyPose() {
  const AnimationState* alone = nullptr;
  int playing = 0;
  for (auto& s : states_)
    if (s.playing_) {
      alone = &s;
      ++playing;
    }
  if (playing == 1 && alone->weight_ == 1) {
    Pose(alone->SharedClip(), alone->Clip().LocalTime(static_cast<float>(alone->time_)));
    return;
  }
  PoseBlender& blender = Blender();
  for (auto& s : states_)
    if (s.playing_) Blend(blender, s.SharedClip(), s.Clip().LocalTime(static_cast<float>(s.time_)), s.weight_);
  blender.Apply();
}

}  // namespace engine
