/*
 * Both validators follow CLI11's convention: an empty result accepts the value, and any other text
 * becomes the error message.
 */
#include "app/OptionChecks.h"

#include <string>

#include "app/Words.h"

CLI::Validator NonEmpty() {
  return CLI::Validator([](std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); },
                        "NOT EMPTY");
}

CLI::Validator NumberFromTo(double min, double max) {
  const std::string range = NumberText(min) + " to " + NumberText(max);
  return CLI::Validator(
      [=](std::string& text) {
        // FiniteNumber gives nothing for text such as "5x", so v is tested before use; both bounds
        // are inclusive.
        const auto v = FiniteNumber(text);
        if (v && *v >= min && *v <= max) return std::string();
        return "'" + Shortened(text, 40) + "' is not a number from " + range;
      },
      "NUMBER " + range);
}
