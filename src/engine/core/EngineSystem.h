#pragma once

namespace engine {

class Engine;

// The phases of a frame that systems take part in, in the order they run
// (see Engine for the whole frame).
enum class EPhase { Input, FixedStep, LateFrame, Render };
inline constexpr int kPhaseCount = 4;

// Where a system runs within each phase: lower first; systems on the same
// slot run in the order they were added.
struct SystemSlots {
  int input = 0;
  int fixedStep = 0;
  int lateFrame = 0;
  int render = 0;

  constexpr int In(EPhase phase) const {
    switch (phase) {
      case EPhase::Input: return input;
      case EPhase::FixedStep: return fixedStep;
      case EPhase::LateFrame: return lateFrame;
      case EPhase::Render: return render;
    }
    return 0;
  }
};

// The slots of every engine system, in one place, so that the order of a
// frame reads here.
//  Input: the platform pumps its events first; the keys and then the
//  pointers it queued are delivered; what the cameras see is taken; clocks
//  move on after that (animation, then sound), so what a handler plays
//  starts with this frame.
//  Fixed step: poses are made before physics reads them; the platform times
//  the whole step, so it comes last.
//  Render: the renderer draws, and the platform presents what it drew.
namespace slots {
inline constexpr SystemSlots kPlatform{.input = -300, .fixedStep = 300, .render = 300};
inline constexpr SystemSlots kInput{.input = -200};
inline constexpr SystemSlots kEvents{.input = -100};
inline constexpr SystemSlots kSight{.input = -60};
inline constexpr SystemSlots kAnimation{.input = -50, .fixedStep = -100, .lateFrame = -100};
inline constexpr SystemSlots kAudio{};
inline constexpr SystemSlots kPhysics{.fixedStep = 100};
inline constexpr SystemSlots kRender{.render = 100};
}  // namespace slots

// A backend that takes part in the frame: physics, animation, input, audio,
// rendering.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual SystemSlots Slots() const { return {}; }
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
