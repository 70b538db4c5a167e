#pragma once
#include <map>
#include <utility>

#include "engine/render/Bitmap.h"
#include "engine/ui/Font.h"

namespace engine {

// Glyphs of one font rasterised at the pixel sizes the UI asks for, packed
// in rows into one texture (white, coverage in alpha). When it is full it
// starts over, so only the glyphs still in use come back.
class FontAtlas {
 public:
  struct Slot {
    Vec4 uv{0};            // u0, v0, u1, v1
    Vec2 size{0, 0};       // pixels
    Vec2 offset{0, 0};     // bottom-left from the pen, y up
  };

  // The default font; read, like the atlas's pixels, on the first glyph.
  explicit FontAtlas(int size = 1024) : size_(size) {}

  // Adds the glyph when missing; pixelSize is rounded to whole pixels.
  const Slot& Glyph(int glyphIndex, float pixelSize);
  const Bitmap& Pixels() const { return image_; }
  // Changed since the last call.
  bool TakeDirty() { return std::exchange(dirty_, false); }

 private:
  int size_;
  Bitmap image_;
  std::map<std::pair<int, int>, Slot> slots_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
