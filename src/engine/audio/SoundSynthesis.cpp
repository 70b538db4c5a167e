/*
 * Shapes raw samples into sounds: a filter coefficient, an envelope, peak scaling and end fades.
 */
#include "engine/audio/SoundSynthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void LowPassFilter::SetCutoff(double hz) {
  // 700 Hz at a rate of 22050 gives about 0.18, the share of the gap to the input closed per
  // sample.
  coefficient_ = static_cast<float>(1 - std::exp(-2 * std::numbers::pi * hz / sampleRate_));
}

float AttackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  // The product peaks below 1: with attack equal to decay it reaches only 0.25.
  return static_cast<float>((1 - std::exp(-t / attack)) * std::exp(-t / decay));
}

void Normalise(std::vector<float>& samples, float peak) {
  float most = 0;
  for (float s : samples) most = std::max(most, std::abs(s));
  if (most == 0) return;
  for (float& s : samples) s *= peak / most;
}

void FadeEnds(std::vector<float>& samples, int sampleRate, double inSeconds, double outSeconds) {
  const auto n = samples.size();
  const auto in = std::min(n, static_cast<size_t>(inSeconds * sampleRate));
  const auto out = std::min(n, static_cast<size_t>(outSeconds * sampleRate));
  for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / in;
  // Runs backwards from the last sample, which i = 0 silences.
  for (size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace engine
