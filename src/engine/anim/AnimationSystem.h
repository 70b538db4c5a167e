#pragma once
// Drives every Animation and Animator of the engine.
//
// When poses are made: clip times move on once a frame, by the frame's
// scaled time, in the input phase at the very start of the frame, and the
// objects are posed right then. So the fixed steps and Update of that frame
// all read the frame's clip times, and physics sees the pose of the current
// time. A Play, CrossFade or Stop made later in the frame is posed in the
// next fixed step before physics (its slot is below physics') or, failing that,
// after Update; neither moves time on, so no frame counts twice however many
// fixed steps it has. At time scale 0 nothing moves.
//
// What no camera sees (as the engine's Sight tells, when there is one) is
// posed in full only now and then; the objects that carry hit volumes are
// posed every time, so what physics sees is the same either way.
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class AnimatedComponent;

class AnimationSystem final : public EngineSystem {
 public:
  SystemSlots Slots() const override { return slots::kAnimation; }

  void ProcessInput(Engine& engine) override;
  void FixedStep(Engine& engine, float fixedDeltaTime) override;
  void LateFrame(Engine& engine) override;

  AnimationLibrary& Library() { return library_; }
  void Add(AnimatedComponent& component) { players_.emplace_back(component); }
  // A player whose pose is out of date until it poses again.
  void Changed(AnimatedComponent& component) { changed_.emplace_back(component); }

 private:
  void PoseChanged();

  AnimationLibrary library_;
  std::vector<Ref<AnimatedComponent>> players_;
  std::vector<Ref<AnimatedComponent>> changed_, waiting_;  // told of a change; inactive ones wait
  size_t frames_ = 0;
};

}  // namespace engine
