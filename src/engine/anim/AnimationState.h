#pragma once
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace engine {

// One clip of an Animation, with its time and blend weight.
class AnimationState {
 public:
  // The clip is held by whoever makes the state (its player's list of
  // clips), for longer than the state lives.
  explicit AnimationState(const std::shared_ptr<const AnimationClip>& clip) : clip_(clip.get()), shared_(&clip) {}

  const std::string& Name() const { return clip_->name; }
  const AnimationClip& Clip() const { return *clip_; }
  const std::shared_ptr<const AnimationClip>& SharedClip() const { return *shared_; }
  float Length() const { return clip_->length; }
  // Seconds played; a looping or clamped clip keeps counting past its length.
  double Time() const { return time_; }
  // Time / length: 1 at the end of the first pass, 2.5 half through a third loop.
  double NormalizedTime() const { return time_ / clip_->length; }
  float Weight() const { return weight_; }
  // Playing, fading in or fading out.
  bool IsPlaying() const { return playing_; }

 private:
  friend class Animation;
  const AnimationClip* clip_;
  const std::shared_ptr<const AnimationClip>* shared_;
  double time_ = 0;
  float weight_ = 0;
  // A fade moves the weight towards targetWeight_ at a fixed rate (the whole
  // range in one fade length), so asking for the same fade every step, as
  // game code does, neither restarts nor slows it.
  float targetWeight_ = 0;
  float fadeRate_ = 0;
  bool playing_ = false;
};

}  // namespace engine
