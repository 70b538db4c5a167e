/*
 * Reads numbers strictly and shortens numbers and text for messages, without shared state.
 */
#include "app/Words.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

std::optional<double> FiniteNumber(std::string_view text) {
  double v = 0;
#if defined(__cpp_lib_to_chars)
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, v);
  // "5x" stops before end, "1e999" is a range error, and "nan" parses but is not finite.
  if (error != std::errc() || at != end || !std::isfinite(v)) return std::nullopt;
#else
  // The web build's libc++ 13 has no floating from_chars.
  const std::string whole(text);
  char* at = nullptr;
  v = std::strtod(whole.c_str(), &at);
  // strtod skips leading blanks, which from_chars refuses, so they are rejected here to match.
  if (whole.empty() || std::isspace(static_cast<unsigned char>(whole[0])) || at != whole.c_str() + whole.size() ||
      !std::isfinite(v))
    return std::nullopt;
#endif
  return v;
}

std::string NumberText(double value) {
  std::string s = std::to_string(value);
  // to_string writes six decimals: 0.500000 becomes 0.5, and 3600.000000 becomes "3600.", whose
  // point goes next.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Shortened(std::string_view text, size_t shown) {
  if (text.size() <= shown) return std::string(text);
  // Steps back over UTF-8 continuation bytes, so the cut falls where a letter starts.
  size_t cut = shown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}
