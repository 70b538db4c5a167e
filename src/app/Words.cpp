#include "app/Words.h"

#include <charconv>
#include <cmath>

std::optional<double> FiniteNumber(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, v);
  if (error != std::errc() || at != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string NumberText(double value) {
  std::string s = std::to_string(value);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Shortened(std::string_view text, size_t shown) {
  if (text.size() <= shown) return std::string(text);
  size_t cut = shown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}
