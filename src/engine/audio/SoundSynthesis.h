#pragma once
// Building blocks for sounds made from noise and envelopes.
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

// White noise in [-1, 1]; the same seed gives the same noise everywhere
// (mt19937's output is fixed by the standard, unlike its distributions).
class WhiteNoise {
 public:
  explicit WhiteNoise(uint32_t seed) : gen_(seed) {}
  float Next() { return static_cast<float>(gen_() * (2.0 / 4294967295.0) - 1.0); }
  // Uniform in [lo, hi].
  double Between(double lo, double hi) { return lo + (hi - lo) * (gen_() / 4294967295.0); }

 private:
  std::mt19937 gen_;
};

// One-pole low-pass filter; the high-pass is what it takes away.
class LowPassFilter {
 public:
  LowPassFilter(double cutoffHz, int sampleRate) : sampleRate_(sampleRate) { SetCutoff(cutoffHz); }
  void SetCutoff(double hz);
  float LowPass(float x) { return state_ += coefficient_ * (x - state_); }
  float HighPass(float x) { return x - LowPass(x); }

 private:
  int sampleRate_;
  float coefficient_ = 1;
  float state_ = 0;
};

// Rises with time constant `attack` and dies away with `decay` (seconds);
// 0 before t = 0.
float AttackDecay(double t, double attack, double decay);
// Scales to the given peak; silence stays silence.
void Normalise(std::vector<float>& samples, float peak);
// Linear fades at both ends, so a one-shot starts and ends on 0.
void FadeEnds(std::vector<float>& samples, int sampleRate, double inSeconds, double outSeconds);

}  // namespace engine
