/*
 * Checks the way from UTF-8 bytes through code points and font glyphs to a laid-out block, with
 * Turkish text as the main sample. The decoder is tested on its own first, because the layout
 * tests then take DecodeUtf8 as their reference for which glyphs must appear and in what order.
 * Those tests call LayoutText directly with the default font, while the last one goes through a
 * Text component on a RectTransform to see that edits reach the layout.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Blanks have no ink to measure, so the tests neither ask for a glyph box for them nor require
// them to survive a line break.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

TEST(Utf8, DecodesTurkishLettersAndReplacesMalformedBytes) {
  EXPECT_THAT(DecodeUtf8("İı şğ"), ElementsAre(U'İ', U'ı', U' ', U'ş', U'ğ'));
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> expected;
  };
  // One replacement character stands for a whole malformed sequence, so F4 90 80 80 gives a single
  // U+FFFD. A good byte after a broken lead is kept: C3 followed by z gives U+FFFD and then z.
  const Case cases[] = {
      {"a stray continuation byte", "a\x80z", {U'a', 0xFFFD, U'z'}},
      {"a truncated sequence", "\xC3", {0xFFFD}},
      {"a lead byte followed by a letter", "\xC3z", {0xFFFD, U'z'}},
      {"an overlong slash", "\xC0\xAF", {0xFFFD}},
      {"a surrogate", "\xED\xA0\x80", {0xFFFD}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(TextLayoutTest, TurkishTextHasARealGlyphForEveryLetter) {
  const Font& font = Font::Default();
  for (const char* text : {"Yükleniyor...", "HAYIR", "İnsanlar", "çekici ğ ş ö ı İ Ç Ş Ğ Ö Ü"}) {
    SCOPED_TRACE(text);
    // The strings have to stay on one line here, since a wrap would send the pen back to the left
    // and break the rising-x check below.
    const TextLayout layout = LayoutText(font, text, {1000, 100}, TextStyle{32});
    const auto codepoints = DecodeUtf8(text);
    // Fatal, because the loop indexes the glyphs by code point position; blanks count as glyphs
    // too.
    ASSERT_EQ(layout.glyphs.size(), codepoints.size());
    // Below zero, so that a first glyph at x = 0 passes the strict comparison.
    float previousX = -1;
    for (size_t i = 0; i < codepoints.size(); ++i) {
      const LaidOutGlyph& g = layout.glyphs[i];
      EXPECT_EQ(g.codepoint, codepoints[i]);
      EXPECT_GT(g.origin.x, previousX) << "glyph " << i << " moves the pen on";
      previousX = g.origin.x;
      if (IsBlank(g.codepoint)) continue;
      EXPECT_NE(g.glyphIndex, 0) << "U+" << std::hex << static_cast<int>(g.codepoint) << " has no glyph";
      EXPECT_GT(g.box.size.x, 0);
      EXPECT_GT(g.box.size.y, 0);
    }
  }
}

TEST(TextLayoutTest, DottedAndDotlessLettersAreDistinctGlyphs) {
  const Font& font = Font::Default();
  EXPECT_NE(font.GlyphIndex(U'İ'), font.GlyphIndex(U'I'));
  EXPECT_NE(font.GlyphIndex(U'ı'), font.GlyphIndex(U'i'));
  // The dot above makes the capital taller than a plain I.
  const float dotted = font.GlyphBox(font.GlyphIndex(U'İ'), 32).Max().y;
  const float plain = font.GlyphBox(font.GlyphIndex(U'I'), 32).Max().y;
  EXPECT_GT(dotted, plain);
  const GlyphBitmap bitmap = font.Rasterize(font.GlyphIndex(U'İ'), 32);
  EXPECT_GT(bitmap.width, 0);
  // One value per pixel with no row padding. A blank bitmap of the right size would pass this, so
  // the maximum below shows that something was inked.
  ASSERT_EQ(bitmap.pixels.size(), static_cast<size_t>(bitmap.width * bitmap.height));
  EXPECT_NE(*std::max_element(bitmap.pixels.begin(), bitmap.pixels.end()), 0);
}

TEST(TextLayoutTest, WrappingKeepsEveryLineInsideTheWidth) {
  const Font& font = Font::Default();
  const std::string message =
      "Sen : Orclar geliyor. Kaleyi savunmaya gelmelisiniz.\n İnsanlar : Savunma için geliriz ama ormanın "
      "içinden çekici bize getirmelisin. Uzuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuunkelime";
  const float width = 300;
  const TextLayout layout = LayoutText(font, message, {width, 500}, TextStyle{20});
  EXPECT_GT(layout.lineCount, 4);
  EXPECT_LE(layout.size.x, width);
  for (const LaidOutGlyph& g : layout.glyphs) {
    if (IsBlank(g.codepoint)) continue;
    // A glyph's ink can reach slightly past its pen position and advance, hence one unit of slack
    // on both sides; the block size above gets none.
    EXPECT_LE(g.box.Max().x, width + 1) << "U+" << std::hex << static_cast<int>(g.codepoint);
    EXPECT_GE(g.box.min.x, -1);
  }
  // Blanks and line feeds are taken out of both lists, so the wrapper may swallow them at a break,
  // but a dropped, doubled or reordered letter shows.
  std::vector<char32_t> shown, written;
  for (const LaidOutGlyph& g : layout.glyphs)
    if (!IsBlank(g.codepoint)) shown.push_back(g.codepoint);
  for (char32_t c : DecodeUtf8(message))
    if (!IsBlank(c) && c != U'\n') written.push_back(c);
  EXPECT_EQ(shown, written) << "no letter is lost at a break";

  const TextLayout unwrapped = LayoutText(font, message, {width, 500}, TextStyle{20, ETextAnchor::UpperLeft, false});
  EXPECT_EQ(unwrapped.lineCount, 2) << "without wrapping only the line feed breaks";
  EXPECT_GT(unwrapped.size.x, width);
}

TEST(TextLayoutTest, AlignmentPlacesTheBlockInItsArea) {
  const Font& font = Font::Default();
  const Vec2 area{400, 200};
  struct Case {
    ETextAnchor anchor;
    float left;  // where the block's left edge should be, as a fraction of the free width
    float top;   // and its top, as a fraction of the free height from the top
  };
  const Case cases[] = {
      {ETextAnchor::UpperLeft, 0, 0},    {ETextAnchor::UpperCenter, 0.5f, 0}, {ETextAnchor::UpperRight, 1, 0},
      {ETextAnchor::MiddleLeft, 0, 0.5f}, {ETextAnchor::MiddleCenter, 0.5f, 0.5f},
      {ETextAnchor::LowerRight, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    const TextLayout layout = LayoutText(font, "TAMAM", area, TextStyle{24, c.anchor});
    // What the block leaves empty: one 100 wide would leave 300 of the 400, so the fractions 0,
    // 0.5 and 1 put its left edge at 0, 150 and 300.
    const Vec2 free = area - layout.size;
    EXPECT_NEAR(layout.glyphs.front().origin.x, free.x * c.left, 0.01f);
    // y grows upward and the glyph origin lies on the baseline, so adding the ascent gives the
    // block's top; the upper anchors expect it at the full height of 200.
    const float blockTop = layout.glyphs.front().origin.y + font.Ascent(24);
    EXPECT_NEAR(blockTop, area.y - free.y * c.top, 0.01f);
  }
}

using TextComponent = UiTest;

TEST_F(TextComponent, LaysOutInItsRectangleAndFollowsChanges) {
  auto& rect = AddRect("lblLoading", {{0, 0}, {600, 100}, {0, 0}});
  auto& label = rect.GameObject().AddComponent<Text>();
  label.text = "Yükleniyor...";
  label.fontSize = 40;
  label.alignment = ETextAnchor::MiddleCenter;
  const float firstWidth = label.Layout().size.x;
  EXPECT_GT(firstWidth, 100);
  EXPECT_NEAR(label.Layout().glyphs.front().origin.x, (600 - firstWidth) / 2, 0.01f);

  // No frame runs between an edit and the next Layout call, so the component has to notice a
  // changed text or rectangle by the time it is asked.
  label.text = "Loading...";
  EXPECT_EQ(label.Layout().glyphs.size(), 10u);
  rect.sizeDelta.x = 800;
  EXPECT_NEAR(label.Layout().glyphs.front().origin.x, (800 - label.Layout().size.x) / 2, 0.01f);
}

}  // namespace
}  // namespace engine::test
