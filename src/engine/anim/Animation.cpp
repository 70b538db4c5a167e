#include "engine/anim/Animation.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Every set of states gets its own number, so a slot never mistakes one
// player's states for those of another made where the first one was.
// Counted without an atomic: players belong to the main thread, as scene
// objects do, and a locked add would wait for the stores before it, such as
// the one to the new player's cold line.
uint64_t lastStatesId = 0;

}  // namespace

void Animation::Describe(TypeBuilder<Animation>& t) {
  t.Field("clips", &Animation::clips);
  t.Field("defaultClip", &Animation::defaultClip);
  t.Field("playAutomatically", &Animation::playAutomatically);
}

void Animation::LoadClips() {
  loaded_ = true;
  statesId_ = ++lastStatesId;
  Register();
  clipList_ = Library().Clips(clips);
  // One broken clip should not silence the others.
  for (const std::string& error : clipList_->errors) Log::Error("Animation on '" + GameObject().Name() + "': " + error);
  states_.reserve(clipList_->clips.size());
  for (const auto& clip : clipList_->clips) states_.emplace_back(clip);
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
  // None when the library threw while the clips were loaded.
  if (clipList_)
    for (size_t i = 0; i < clipList_->names.size(); ++i)
      if (clipList_->names[i] == name) return &states_[i];
  // Once per name: game code asks again every step.
  if (warn && warned_.insert(name).second)
    Log::Warning("Animation on '" + GameObject().Name() + "' has no clip '" + name + "'");
  return nullptr;
}

// States are made once, so a slot filled by this player keeps naming the
// first state of its name unless the name asked for changed.
AnimationState* Animation::Find(const std::string& name, bool warn, ClipSlot& slot) {
  if (Holds(slot, name)) return &states_[slot.index];
  AnimationState* found = Find(name, warn);
  if (found) slot = ClipSlot{statesId_, IndexOf(*found), &found->Clip()};
  return found;
}

void Animation::Reset(AnimationState& s) {
  if (const size_t i = IndexOf(s); i < kMasked) playingMask_ &= ~(uint64_t{1} << i);
  s.playing_ = false;
  s.time_ = 0;
  s.weight_ = s.targetWeight_ = s.fadeRate_ = 0;
}

void Animation::Rewind(AnimationState& s) {
  if (s.playing_) std::erase(playing_, IndexOf(s));
  Reset(s);
}

void Animation::StartPlaying(AnimationState& s) {
  if (s.playing_) return;
  s.playing_ = true;
  const size_t index = IndexOf(s);
  if (index < kMasked) playingMask_ |= uint64_t{1} << index;
  playing_.insert(std::upper_bound(playing_.begin(), playing_.end(), index), index);
}

void Animation::NoteSole() {
  sole_ = kNone;
  if (playing_.size() != 1) return;
  const AnimationState& s = states_[playing_.front()];
  if (s.weight_ == 1 && s.targetWeight_ == 1 && s.fadeRate_ == 0) sole_ = playing_.front();
}

bool Animation::Play(const std::string& name) {
  ClipSlot slot;
  return Play(name, slot);
}

bool Animation::PlayFound(const std::string& name, ClipSlot& slot) {
  AnimationState* target = Find(name, true, slot);
  if (!target) return false;
  // Units ask for their clip every step: only a real change poses again.
  if (IndexOf(*target) == sole_) return true;
  // A state that is not playing is all zeros, so only playing ones change.
  bool changed = !target->playing_ || target->weight_ != 1 || target->targetWeight_ != 1 || target->fadeRate_ != 0;
  for (size_t i : playing_)
    if (&states_[i] != target) {
      Reset(states_[i]);
      changed = true;
    }
  const bool was = target->playing_;
  playing_.clear();
  target->playing_ = false;
  StartPlaying(*target);
  if (!was) target->time_ = 0;
  target->weight_ = target->targetWeight_ = 1;
  target->fadeRate_ = 0;
  sole_ = IndexOf(*target);
  if (changed) MarkChanged();
  return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
  ClipSlot slot;
  return CrossFade(name, slot, fadeLength);
}

bool Animation::CrossFade(const std::string& name, ClipSlot& slot, float fadeLength) {
  if (fadeLength <= 0) return Play(name, slot);
  AnimationState* target = Find(name, true, slot);
  if (!target) return false;
  bool changed = !target->playing_;
  if (!target->playing_) {
    target->time_ = 0;
    target->weight_ = 0;
    StartPlaying(*target);
  }
  for (size_t i : playing_) {
    AnimationState& s = states_[i];
    const float targetWeight = &s == target ? 1.0f : 0.0f, rate = 1 / fadeLength;
    changed = changed || s.targetWeight_ != targetWeight || s.fadeRate_ != rate;
    s.targetWeight_ = targetWeight;
    s.fadeRate_ = rate;
  }
  NoteSole();
  if (changed) MarkChanged();
  return true;
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = Find(name, true)) {
    Rewind(*s);
    NoteSole();
    MarkChanged();
  }
}

void Animation::Stop() {
  Load();
  for (auto& s : states_) Reset(s);
  playing_.clear();
  sole_ = kNone;
  MarkChanged();
}

bool Animation::IsPlaying(const std::string& name) {
  ClipSlot slot;
  return IsPlaying(name, slot);
}

bool Animation::IsPlaying() {
  Load();
  return !playing_.empty();
}

const AnimationState* Animation::State(const std::string& name) { return Find(name, false); }

const AnimationState* Animation::State(const std::string& name, ClipSlot& slot) { return Find(name, false, slot); }

void Animation::PrefetchLinks() const {
  AnimatedComponent::PrefetchLinks();
  if (sole_ != kNone) __builtin_prefetch(states_.data() + sole_);
}

void Animation::Advance(float dt) {
  Load();
  if (sole_ != kNone) {
    // Alone at full weight with no fade: only its time moves.
    AnimationState& s = states_[sole_];
    s.time_ += dt;
    PoseAlone(s);
    if (Ended(s)) {
      Reset(s);
      playing_.clear();
      sole_ = kNone;
    }
    Posed();
    return;
  }
  for (size_t i : playing_) {
    AnimationState& s = states_[i];
    s.time_ += dt;
    const float step = s.fadeRate_ * dt;
    if (s.weight_ < s.targetWeight_) s.weight_ = std::min(s.targetWeight_, s.weight_ + step);
    else if (s.weight_ > s.targetWeight_) s.weight_ = std::max(s.targetWeight_, s.weight_ - step);
  }
  if (playing_.empty()) return;
  // Pose first, so a clip that ends now leaves its last frame behind.
  ApplyPose();
  std::erase_if(playing_, [&](size_t i) {
    AnimationState& s = states_[i];
    const bool ended = Ended(s);
    const bool fadedOut = s.targetWeight_ == 0 && s.weight_ == 0;
    if (ended || fadedOut) Reset(s);
    return ended || fadedOut;
  });
  NoteSole();
  Posed();
}

void Animation::PoseAlone(const AnimationState& s) {
  Pose(s.SharedClip(), s.Clip().LocalTime(static_cast<float>(s.time_)));
}

void Animation::ApplyPose() {
  if (playing_.size() == 1 && states_[playing_.front()].weight_ == 1) {
    PoseAlone(states_[playing_.front()]);
    return;
  }
  PoseBlender& blender = Blender();
  for (size_t i : playing_) {
    const AnimationState& s = states_[i];
    Blend(blender, s.SharedClip(), s.Clip().LocalTime(static_cast<float>(s.time_)), s.weight_);
  }
  blender.Apply();
}

}  // namespace engine
