#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

struct stbtt_fontinfo;

namespace engine {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One glyph drawn into 8-bit coverage, rows top to bottom. `offset` is the
// bitmap's bottom-left corner from the pen on the baseline, y up, in pixels.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  Vec2 offset{0, 0};
  std::vector<std::uint8_t> pixels;
};

// A TrueType font read through stb_truetype. Sizes are pixel heights: at
// size s, ascent minus descent is s. Distances come back at that size, y up.
class Font {
 public:
  // Throws FontError when the file cannot be read or is not a font.
  explicit Font(const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // DejaVu Sans from the system's fonts (Debian: fonts-dejavu-core), read
  // once. Throws FontError naming the places searched when it is missing.
  static const Font& Default();
  static std::filesystem::path LocateDefault();

  float Ascent(float size) const;
  float Descent(float size) const;  // negative: below the baseline
  float LineGap(float size) const;

  // 0 when the font has no glyph for the code point.
  int GlyphIndex(char32_t codepoint) const;
  float Advance(int glyph, float size) const;
  float Kerning(int left, int right, float size) const;
  // The inked box from the pen on the baseline; empty for blank glyphs.
  Rect GlyphBox(int glyph, float size) const;
  GlyphBitmap Rasterize(int glyph, float size) const;

 private:
  float Scale(float size) const;

  std::vector<unsigned char> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
