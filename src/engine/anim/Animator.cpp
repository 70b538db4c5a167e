/*
 * Plays a controller's states: current_ is the state being played, and next_ is set only while a
 * transition blends towards another. Play, CrossFade, CurrentState and Advance all go through Load
 * first, which reads the asset once. Advance moves the times on, starts or ends transitions and
 * poses at once, while Play and CrossFade only change the states and mark the pose as changed.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Animator::Describe(TypeBuilder<Animator>& t) { t.Field("controller", &Animator::controller); }

bool Animator::Load() {
  if (!loaded_) {
    // Set before the attempt, so a failed load is logged once and not tried again; later calls
    // just return false.
    loaded_ = true;
    Register();
    try {
      asset_ = Library().Controller(controller);
      current_ = Enter(asset_->defaultState, true);
    } catch (const AnimationAssetError& e) {
      Log::Error("Animator on '" + GameObject().Name() + "': " + e.what());
      asset_.reset();
      current_.reset();
    }
    MarkChanged();
  }
  return current_.has_value();
}

void Animator::Start() { Load(); }

std::optional<Animator::Playing> Animator::Enter(const std::string& state, bool warn) {
  const AnimatorStateDef* def = asset_ ? asset_->Find(state) : nullptr;
  if (!def) {
    // insert tells whether the name is new, so a state asked for every frame is warned of once.
    if (warn && warned_.insert(state).second)
      Log::Warning("Animator on '" + GameObject().Name() + "' has no state '" + state + "'");
    return std::nullopt;
  }
  // Throws for a missing clip: the controller names it, so the asset is broken.
  return Playing{def, Library().Clip(def->clip)};
}

bool Animator::Play(const std::string& state) {
  if (!Load()) return false;
  // A state already being faded in becomes current with the time it has played so far. Moving from
  // an optional leaves it engaged, hence the reset of next_ further down.
  if (next_ && next_->def->name == state) {
    current_ = std::move(next_);
  } else if (current_->def->name != state) {
    auto entered = Enter(state, true);
    if (!entered) return false;
    current_ = std::move(entered);
  }
  next_.reset();
  MarkChanged();
  return true;
}

bool Animator::CrossFade(const std::string& state, float normalisedDuration) {
  if (!Load()) return false;
  // During a transition only its target counts as already asked for; asking for the current state
  // then enters it afresh.
  if ((next_ && next_->def->name == state) || (!next_ && current_->def->name == state)) return true;
  auto entered = Enter(state, true);
  if (!entered) return false;
  BeginTransition(std::move(*entered), normalisedDuration * current_->Duration(), 0);
  MarkChanged();
  return true;
}

void Animator::BeginTransition(Playing next, double durationSeconds, double alreadyElapsed) {
  next.time = alreadyElapsed * next.def->speed;
  next_ = std::move(next);
  transitionLength_ = durationSeconds;
  transitionElapsed_ = alreadyElapsed;
  // A zero duration ends here, so whenever next_ stays set ApplyPose can divide by
  // transitionLength_.
  if (transitionElapsed_ >= transitionLength_) {
    current_ = std::move(next_);
    next_.reset();
  }
}

void Animator::TakeExitTransition() {
  Playing& c = *current_;
  if (c.exitTaken) return;
  for (auto& t : c.def->transitions) {
    if (c.Normalized() < t.exitTime) continue;
    // Set before Enter, so an exit that cannot be entered is not tried again each frame.
    c.exitTaken = true;
    auto entered = Enter(t.next, true);
    if (!entered) return;
    // Start the next state as if the exit had been taken at the exact
    // moment, however far this frame went past it.
    const double overshoot = c.def->speed > 0 ? (c.time - t.exitTime * c.clip->length) / c.def->speed : 0;
    // With a 2 s clip at speed 2, exitTime 1 and time 2.1, the overshoot is (2.1 - 2) / 2 = 0.05 s
    // of play.
    BeginTransition(std::move(*entered), t.duration * c.Duration(), overshoot);
    return;
  }
}

AnimatorStateInfo Animator::CurrentState() {
  if (!Load()) return {};
  return {current_->def->name, current_->Normalized(), current_->clip->length, current_->def->loop};
}

void Animator::Advance(float dt) {
  if (!Load()) return;
  current_->time += dt * current_->def->speed;
  // While a transition runs no exit is taken; the new state's exits are first looked at in the
  // next Advance.
  if (next_) {
    next_->time += dt * next_->def->speed;
    transitionElapsed_ += dt;
    if (transitionElapsed_ >= transitionLength_) {
      current_ = std::move(next_);
      next_.reset();
    }
  } else {
    TakeExitTransition();
  }
  ApplyPose();
  Posed();
}

void Animator::ApplyPose() {
  if (!current_) return;
  if (!next_) {
    Pose(current_->clip, current_->clip->LocalTime(static_cast<float>(current_->time), current_->def->loop));
    return;
  }
  PoseBlender& blender = Blender();
  // At 0.1 s of a 0.4 s transition the weights are 0.75 and 0.25.
  const float progress = static_cast<float>(transitionElapsed_ / transitionLength_);
  auto add = [&](const Playing& p, float weight) {
    Blend(blender, p.clip, p.clip->LocalTime(static_cast<float>(p.time), p.def->loop), weight);
  };
  add(*current_, 1 - progress);
  add(*next_, progress);
  blender.Apply();
}

}  // namespace engine
