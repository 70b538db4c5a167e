#pragma once
#include <cstdint>

namespace engine {

// Game time. Scaled time stands still at time scale 0; frame time is capped
// so that one long frame cannot run away with the physics.
class Time {
 public:
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Scaled frame time; inside a fixed step it reads the fixed step.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  // Scaled seconds since start.
  double Elapsed() const { return elapsed_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double UnscaledElapsed() const { return unscaledElapsed_; }
  int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  float timeScale_ = 1;
  float deltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  double elapsed_ = 0;
  float unscaledDeltaTime_ = 0;
  double unscaledElapsed_ = 0;
  double accumulator_ = 0;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
