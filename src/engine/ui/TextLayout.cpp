/*
 * Places text in an area: the UTF-8 is decoded and cut into paragraphs at line feeds, each
 * paragraph is wrapped or kept whole, and the glyphs of the resulting lines are positioned by
 * alignment. Breaking and aligning both take their widths from Measure, whose sum of advances and
 * kerning the placing loop repeats; change one and the other must follow.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

using Line = std::vector<char32_t>;

class Measure {
 public:
  Measure(const Font& font, float size) : font_(font), size_(size) {}
  float Width(const Line& line) const {
    float width = 0;
    int previous = 0;
    for (char32_t c : line) {
      const int glyph = font_.GlyphIndex(c);
      // Kerning needs a pair, so the first glyph gets none; nor does a glyph that follows index 0,
      // a missing character.
      if (previous) width += font_.Kerning(previous, glyph, size_);
      width += font_.Advance(glyph, size_);
      previous = glyph;
    }
    return width;
  }

 private:
  const Font& font_;
  float size_;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Greedy: as many words as fit; a word wider than the line alone is split
// between characters so that nothing runs out of the area.
void WrapParagraph(const Line& paragraph, float width, const Measure& measure, std::vector<Line>& lines) {
  Line line;
  size_t i = 0;
  while (i < paragraph.size()) {
    size_t spacesEnd = i;
    while (spacesEnd < paragraph.size() && IsSpace(paragraph[spacesEnd])) ++spacesEnd;
    size_t wordEnd = spacesEnd;
    while (wordEnd < paragraph.size() && !IsSpace(paragraph[wordEnd])) ++wordEnd;

    Line candidate = line;
    // A word is tried together with the spaces before it. At 10 units a character and a width of
    // 50, "aaa bbb" needs 70, so "aaa" is pushed and "bbb" starts the next line without its space.
    candidate.insert(candidate.end(), paragraph.begin() + i, paragraph.begin() + wordEnd);
    if (line.empty() || measure.Width(candidate) <= width) {
      line = std::move(candidate);
    } else {
      lines.push_back(std::move(line));
      line.assign(paragraph.begin() + spacesEnd, paragraph.begin() + wordEnd);
    }
    // Split what still does not fit, keeping at least one character a line.
    while (measure.Width(line) > width && line.size() > 1) {
      // Starting at one guarantees progress even when a single character is too wide. Seven
      // characters of 10 units in a width of 30 split into 3 and 3, and the last one stays in line
      // for the next word to join.
      size_t fit = 1;
      while (fit < line.size() && measure.Width(Line(line.begin(), line.begin() + fit + 1)) <= width) ++fit;
      lines.emplace_back(line.begin(), line.begin() + fit);
      line.erase(line.begin(), line.begin() + fit);
    }
    i = wordEnd;
  }
  // Also runs for an empty paragraph, which keeps blank lines.
  lines.push_back(std::move(line));
}

}  // namespace

TextLayout LayoutText(const Font& font, std::string_view utf8, Vec2 area, const TextStyle& style) {
  TextLayout out;
  // Zero, negative and NaN sizes give a layout with no lines, whereas empty text at a valid size
  // still counts as one line.
  if (!(style.fontSize > 0)) return out;
  const float size = style.fontSize;
  const Measure measure(font, size);

  std::vector<Line> lines;
  Line paragraph;
  auto endParagraph = [&] {
    if (style.wrap && area.x > 0) WrapParagraph(paragraph, area.x, measure, lines);
    else lines.push_back(paragraph);
    paragraph.clear();
  };
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c == U'\r') continue;
    if (c == U'\n') endParagraph();
    else paragraph.push_back(c);
  }
  endParagraph();

  out.lineCount = static_cast<int>(lines.size());
  out.lineHeight = (font.Ascent(size) - font.Descent(size) + font.LineGap(size)) * style.lineSpacing;
  const float blockHeight = out.lineHeight * out.lineCount;
  // Relies on the numbering of ETextAnchor: MiddleRight is 5, so column 2 (right) and row 1
  // (middle).
  const int column = static_cast<int>(style.alignment) % 3;
  const int row = static_cast<int>(style.alignment) / 3;
  // The upper edge of the whole block, y up: a block 40 high in an area 100 high starts at 100, 70
  // or 40 for upper, middle and lower.
  const float top = row == 0 ? area.y : row == 1 ? (area.y + blockHeight) * 0.5f : blockHeight;

  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    const float width = measure.Width(line);
    out.size.x = std::max(out.size.x, width);
    float x = column == 0 ? 0 : column == 1 ? (area.x - width) * 0.5f : area.x - width;
    const float baseline = top - out.lineHeight * n - font.Ascent(size);
    int previous = 0;
    for (char32_t c : line) {
      LaidOutGlyph g;
      g.codepoint = c;
      g.glyphIndex = font.GlyphIndex(c);
      if (previous) x += font.Kerning(previous, g.glyphIndex, size);
      g.origin = {x, baseline};
      const Rect ink = font.GlyphBox(g.glyphIndex, size);
      g.box = ink.size == Vec2(0, 0) ? Rect{g.origin, {0, 0}} : Rect{g.origin + ink.min, ink.size};
      out.glyphs.push_back(g);
      x += font.Advance(g.glyphIndex, size);
      previous = g.glyphIndex;
    }
  }
  out.size.y = blockHeight;
  return out;
}

}  // namespace engine
