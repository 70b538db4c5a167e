#pragma once
#include <chrono>

namespace engine {

// Supplies the real time that passes between two frames.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double NextFrame() = 0;
};

class RealClock final : public Clock {
 public:
  double NextFrame() override;

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Exactly 1/60 s a frame: tests, scenarios and replays are deterministic.
class SimulatedClock final : public Clock {
 public:
  static constexpr double kFrameTime = 1.0 / 60.0;
  double NextFrame() override { return kFrameTime; }
};

}  // namespace engine
