#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatedComponent.h"
#include "engine/anim/AnimationLibrary.h"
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
  // Units ask these every step, mostly for what they asked last.
  bool Play(const std::string& name, ClipSlot& slot) {
    return (Holds(slot, name) && slot.index == sole_) || PlayFound(name, slot);
  }
  bool CrossFade(const std::string& name, ClipSlot& slot, float fadeLength = kDefaultFade);
  bool IsPlaying(const std::string& name, ClipSlot& slot) {
    if (Holds(slot, name)) return Playing(slot.index);
    const AnimationState* s = Find(name, false, slot);
    return s && Playing(IndexOf(*s));
  }
  const AnimationState* State(const std::string& name, ClipSlot& slot);
  // Fetches what those questions read first, ahead of a step that asks them.
  void PrefetchQuestions() const {
    __builtin_prefetch(&loaded_);
    __builtin_prefetch(&playing_);
  }

  void Advance(float deltaTime) override;
  void PrefetchLinks() const override;

 protected:
  void ApplyPose() override;

 private:
  static constexpr size_t kNone = SIZE_MAX;
  static constexpr size_t kMasked = 64;  // states with a bit in playingMask_

  void Load() {
    if (!loaded_) LoadClips();
  }
  void LoadClips();
  AnimationState* Find(const std::string& name, bool warn);
  AnimationState* Find(const std::string& name, bool warn, ClipSlot& slot);
  // Whether the slot names a state of this player by this name; only a
  // filled slot names states, and only loaded ones.
  bool Holds(const ClipSlot& slot, const std::string& name) const {
    return slot.clip && slot.states == statesId_ && slot.clip->name == name;
  }
  bool PlayFound(const std::string& name, ClipSlot& slot);
  size_t IndexOf(const AnimationState& s) const { return static_cast<size_t>(&s - states_.data()); }
  // A state stops and is all zeros again; Reset leaves the list of those playing alone.
  void Rewind(AnimationState& s);
  void Reset(AnimationState& s);
  void StartPlaying(AnimationState& s);
  bool Playing(size_t index) const {
    return index < kMasked ? (playingMask_ >> index & 1) != 0 : states_[index].IsPlaying();
  }
  // Works out sole_ again after the states changed.
  void NoteSole();
  static bool Ended(const AnimationState& s) { return s.Clip().wrapMode == EWrapMode::Once && s.time_ >= s.Length(); }
  void PoseAlone(const AnimationState& s);

  // What a step and the units' questions read, first, next to what the
  // player's base reads of every pose.
  bool loaded_ = false;
  std::vector<AnimationState> states_;
  // The state that plays alone at full weight with no fade under way, for
  // which Play of that same clip changes nothing: units ask for it every step.
  size_t sole_ = kNone;
  uint64_t statesId_ = 0;     // names this player's states for the slots filled from them
  uint64_t playingMask_ = 0;  // bit i: states_[i] plays, for the first kMasked states
  std::vector<size_t> playing_;  // of states_, in their order: a step looks at these alone
  // The clips of states_ with their names side by side: units look clips up by name every step.
  std::shared_ptr<const AnimationLibrary::ClipList> clipList_;
  std::set<std::string> warned_;

 public:
  // Editor fields, behind what a step reads.
  std::vector<std::string> clips;  // clip asset names; each becomes a state of that name
  std::string defaultClip;         // played on start when playAutomatically and nothing plays yet; empty: the first clip
  bool playAutomatically = true;
};

}  // namespace engine
