#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatedComponent.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/ClipSlot.h"

namespace engine {

// The clip player. Plays clips by name, on their own or blended while one
// fades into another. Clip states are made from `clips` when the player
// starts or is first used.
class Animation final : public AnimatedComponent {
 public:
  static void Describe(TypeBuilder<Animation>& t);
  static constexpr float kDefaultFade = 0.3f;

  // Editor fields.
  std::vector<std::string> clips;  // clip asset names; each becomes a state of that name
  std::string defaultClip;         // played on start when playAutomatically and nothing plays yet; empty: the first clip
  bool playAutomatically = true;

  void Start() override;

  // Stops every other clip at once and plays this one from 0, unless it is
  // already playing, in which case it goes on undisturbed. False, with a
  // warning, for a clip the player does not have.
  bool Play(const std::string& name);
  // Fades this clip in (from 0 unless it is already playing) and every other
  // one out, a whole fade taking `fadeLength` seconds; a clip fading out
  // still plays until its weight reaches 0, then it stops. Asking again for
  // the fade under way changes nothing.
  bool CrossFade(const std::string& name, float fadeLength = kDefaultFade);
  void Stop(const std::string& name);
  void Stop();
  bool IsPlaying(const std::string& name);
  bool IsPlaying();
  // Null for a clip the player does not have.
  const AnimationState* State(const std::string& name);
  // The same, with the slot the caller keeps for that name.
  bool Play(const std::string& name, ClipSlot& slot);
  bool CrossFade(const std::string& name, ClipSlot& slot, float fadeLength = kDefaultFade);
  bool IsPlaying(const std::string& name, ClipSlot& slot);
  const AnimationState* State(const std::string& name, ClipSlot& slot);

  void Advance(float deltaTime) override;

 protected:
  void ApplyPose() override;

 private:
  void Load() {
    if (!loaded_) LoadClips();
  }
  void LoadClips();
  AnimationState* Find(const std::string& name, bool warn);
  AnimationState* Find(const std::string& name, bool warn, ClipSlot& slot);
  // A state stops and is all zeros again; Reset leaves the list of those playing alone.
  void Rewind(AnimationState& s);
  static void Reset(AnimationState& s);
  void StartPlaying(AnimationState& s);

  std::vector<AnimationState> states_;
  std::vector<size_t> playing_;  // of states_, in their order: a step looks at these alone
  std::vector<std::string> names_;  // of states_, side by side: units look clips up by name every step
  std::set<std::string> warned_;
  bool loaded_ = false;
};

}  // namespace engine
