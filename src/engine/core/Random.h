#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The engine's seedable generator.
class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }
  // A float in [a, b], both ends included.
  float Range(float a, float b);
  // An integer in [a, b), the upper end excluded; a when the range is empty.
  int Range(int a, int b);
  // A float in [0, 1].
  float Value();

 private:
  std::mt19937 gen_;
};

}  // namespace engine
