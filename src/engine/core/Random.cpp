#include "engine/core/Random.h"

namespace engine {

float Random::Value() {
  // Dividing by the generator's maximum reaches both 0 and 1.
  return static_cast<float>(static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float a, float b) {
  const float v = a + (b - a) * Value();
  // Rounding must not step outside the closed range.
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(gen_);
}

}  // namespace engine
