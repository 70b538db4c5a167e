/*
 * Measures the steady-clock time since the previous call, or since construction at first.
 */
#include "engine/core/Clock.h"

namespace engine {

double RealClock::NextFrame() {
  const auto now = std::chrono::steady_clock::now();
  const double dt = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return dt;
}

}  // namespace engine
