#pragma once
#include <string_view>
#include <vector>

namespace engine {

// Code points of UTF-8 text; each malformed sequence reads as one U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
