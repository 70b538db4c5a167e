#include "engine/core/FloatText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string ShortestFloatText(float value) {
  char digits[32];
#if defined(__cpp_lib_to_chars)
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
#else
  // Without float to_chars (the web build's libc++): the fewest significant
  // digits that still read back exactly; 9 always do for a float.
  for (int precision = 1; precision < 9; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(digits, nullptr) == value) return digits;
  }
  std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
  return digits;
#endif
}

}  // namespace engine
