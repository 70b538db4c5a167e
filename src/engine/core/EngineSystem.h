#pragma once

namespace engine {

class Engine;

// A backend that takes part in the frame: physics, animation, input, audio,
// rendering. Systems run in ascending Order() within each phase.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int Order() const { return 0; }
  // Phase 1: deliver input.
  virtual void ProcessInput(Engine&) {}
  // Phase 2, once a fixed step, after every FixedUpdate.
  virtual void FixedStep(Engine&, float) {}
  // Phase 3, after Update and the routines.
  virtual void LateFrame(Engine&) {}
  // Phase 5.
  virtual void Render(Engine&) {}
};

}  // namespace engine
