#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/anim/AnimatedComponent.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

// What the Animator reports of its current state.
struct AnimatorStateInfo {
  std::string name;
  // Time in the state / its length; non-looping states keep counting past 1.
  double normalizedTime = 0;
  float length = 0;
  bool loop = false;
};

// The state machine player: one layer (layer 0) of states from a controller
// asset, each playing a clip, leaving by its exit transitions or by Play and
// CrossFade from code.
class Animator final : public AnimatedComponent {
 public:
  static void Describe(TypeBuilder<Animator>& t);
  // Editor field: the controller asset's name.
  std::string controller;

  void Start() override;

  // Jumps to the state at once, from its start; a state that is already
  // current goes on undisturbed (a transition under way is dropped). False,
  // with a warning, for a state the controller does not have.
  bool Play(const std::string& state);
  // Moves to the state over normalisedDuration × the current state's length;
  // until the move ends the current state stays the current one. A move to
  // the state already current, or already being moved to, changes nothing.
  bool CrossFade(const std::string& state, float normalisedDuration);
  AnimatorStateInfo CurrentState();
  bool IsInTransition() const { return next_.has_value(); }

  void Advance(float deltaTime) override;

 protected:
  void ApplyPose() override;

 private:
  struct Playing {
    const AnimatorStateDef* def = nullptr;
    std::shared_ptr<const AnimationClip> clip;
    double time = 0;         // clip seconds, speed applied
    bool exitTaken = false;  // exit transitions fire once per entry
    double Normalized() const { return time / clip->length; }
    double Duration() const { return def->speed > 0 ? clip->length / def->speed : clip->length; }
  };

  bool Load();
  std::optional<Playing> Enter(const std::string& state, bool warn);
  void BeginTransition(Playing next, double durationSeconds, double alreadyElapsed);
  void TakeExitTransition();

  std::shared_ptr<const AnimatorController> asset_;
  std::optional<Playing> current_;
  std::optional<Playing> next_;
  double transitionLength_ = 0;
  double transitionElapsed_ = 0;
  std::set<std::string> warned_;
  bool loaded_ = false;
};

}  // namespace engine
