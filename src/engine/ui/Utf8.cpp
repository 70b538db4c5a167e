/*
 * Decodes one sequence at a time: the lead byte gives the length and first bits, and each
 * continuation byte adds six more. E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
 */
#include "engine/ui/Utf8.h"

namespace engine {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t cp = 0;
    // The smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is replaced.
    char32_t lowest = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, lowest = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    int taken = 1;
    for (; taken < length && i + taken < text.size(); ++taken) {
      const auto next = static_cast<unsigned char>(text[i + taken]);
      // The offending byte is not consumed: C3 41 gives U+FFFD and then "A".
      if ((next & 0xC0) != 0x80) break;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates would let one text look like another.
    const bool valid = taken == length && cp >= lowest && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? cp : kReplacement);
    i += taken;
  }
  return out;
}

}  // namespace engine
