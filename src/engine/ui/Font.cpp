/*
 * Reads a TrueType file into memory and answers metric, box and bitmap queries through
 * stb_truetype. The constructor loads the bytes and the unscaled vertical metrics, and the queries
 * bring font units to pixels with Scale. Glyph queries take the index from GlyphIndex, not a code
 * point.
 */
#include <stb/stb_truetype.h>

#include "engine/ui/Font.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

Font::Font(const std::filesystem::path& file) : info_(std::make_unique<stbtt_fontinfo>()) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FontError("cannot open font " + file.string());
  // stb keeps a pointer into these bytes, so data_ must stay unchanged as long as info_ is used.
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file gets -1 here so that stb is never handed an empty buffer.
  const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(info_.get(), data_.data(), offset))
    throw FontError("not a TrueType font: " + file.string());
  stbtt_GetFontVMetrics(info_.get(), &ascent_, &descent_, &lineGap_);
}

// Defined here, where stbtt_fontinfo is complete, as unique_ptr needs to delete it.
Font::~Font() = default;

std::filesystem::path Font::LocateDefault() {
  static constexpr std::array<const char*, 3> kPlaces = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
  };
  std::string searched;
  for (const char* place : kPlaces) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(place, ec)) return place;
    searched += std::string(searched.empty() ? "" : ", ") + place;
  }
  throw FontError("font DejaVuSans.ttf not found (searched " + searched +
                  "); install the Debian package fonts-dejavu-core");
}

const Font& Font::Default() {
  // If construction throws, the static stays unset and the next call searches again.
  static const Font font(LocateDefault());
  return font;
}

// With ascent 1900 and descent -500, size 24 gives 24 / 2400 = 0.01, hence 19 above and 5 below
// the baseline.
float Font::Scale(float size) const { return stbtt_ScaleForPixelHeight(info_.get(), size); }

float Font::Ascent(float size) const { return ascent_ * Scale(size); }
float Font::Descent(float size) const { return descent_ * Scale(size); }
float Font::LineGap(float size) const { return lineGap_ * Scale(size); }

int Font::GlyphIndex(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
  return advance * Scale(size);
}

float Font::Kerning(int left, int right, float size) const {
  return stbtt_GetGlyphKernAdvance(info_.get(), left, right) * Scale(size);
}

Rect Font::GlyphBox(int glyph, float size) const {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (stbtt_IsGlyphEmpty(info_.get(), glyph) || !stbtt_GetGlyphBox(info_.get(), glyph, &x0, &y0, &x1, &y1))
    return {};
  const float s = Scale(size);
  return {{x0 * s, y0 * s}, {(x1 - x0) * s, (y1 - y0) * s}};
}

GlyphBitmap Font::Rasterize(int glyph, float size) const {
  GlyphBitmap out;
  const float s = Scale(size);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // stb's boxes are y down; ours are y up.
  stbtt_GetGlyphBitmapBox(info_.get(), glyph, s, s, &x0, &y0, &x1, &y1);
  out.width = x1 - x0;
  out.height = y1 - y0;
  // A box from y0 = -10 to y1 = 3 reaches 3 below the baseline, so the offset is -3 and the height
  // 13.
  out.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
  if (out.width <= 0 || out.height <= 0) return GlyphBitmap{};
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  // The stride equals the width, so rows are packed without padding.
  stbtt_MakeGlyphBitmap(info_.get(), out.pixels.data(), out.width, out.height, out.width, s, s, glyph);
  return out;
}

}  // namespace engine
