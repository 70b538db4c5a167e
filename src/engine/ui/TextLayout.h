#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Font;

// Where a block of text sits in its area; the values are stored in scenes.
enum class ETextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

struct TextStyle {
  float fontSize = 14;
  ETextAnchor alignment = ETextAnchor::UpperLeft;
  // Break lines at spaces (or inside a word too long for a line) to stay
  // within the area's width; without it only line feeds break lines.
  bool wrap = true;
  float lineSpacing = 1;
};

// One placed character. Positions are from the area's bottom-left corner,
// y up, in the same units as the font size.
struct LaidOutGlyph {
  char32_t codepoint = 0;
  int glyphIndex = 0;  // 0: the font has no glyph for it
  Vec2 origin{0, 0};   // the pen on the baseline
  Rect box;            // the inked area; empty for spaces
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;  // every character but line feeds, in order
  int lineCount = 0;
  Vec2 size{0, 0};  // the widest line and the height of all lines
  float lineHeight = 0;
};

TextLayout LayoutText(const Font& font, std::string_view utf8, Vec2 area, const TextStyle& style);

}  // namespace engine
