/*
 * Rasterises glyphs on demand and packs them left to right in rows, caching each slot by glyph and
 * whole pixel size.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The returned reference and its uv hold only until a later call finds the atlas full and clears
// it.
const FontAtlas::Slot& FontAtlas::Glyph(int glyphIndex, float pixelSize) {
  const int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
  const auto key = std::make_pair(glyphIndex, px);
  if (auto it = slots_.find(key); it != slots_.end()) return it->second;

  if (image_.width == 0) image_ = Bitmap(size_, size_);
  const GlyphBitmap bitmap = Font::Default().Rasterize(glyphIndex, static_cast<float>(px));
  // Leaves room for a one-pixel border; a larger glyph is cropped.
  const int w = std::min(bitmap.width, image_.width - 2), h = std::min(bitmap.height, image_.height - 2);
  if (penX_ + w + 1 > image_.width) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  // Every cached slot goes with the pixels, since its uv would point at erased or reused space.
  if (penY_ + h + 1 > image_.height) {
    slots_.clear();
    std::fill(image_.pixels.begin(), image_.pixels.end(), 0);
    penX_ = penY_ = 1;
    rowHeight_ = 0;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image_.At(penX_ + x, penY_ + y);
      p[0] = p[1] = p[2] = 255;
      p[3] = bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x];
    }
  const float s = 1.0f / image_.width, t = 1.0f / image_.height;
  Slot slot{{penX_ * s, penY_ * t, (penX_ + w) * s, (penY_ + h) * t}, Vec2(w, h), bitmap.offset};
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  dirty_ = true;
  return slots_.emplace(key, slot).first->second;
}

}  // namespace engine
