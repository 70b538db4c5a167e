/*
 * Supplies a label's glyphs on demand: each call builds a key from the current fields and compares
 * it with the key of the stored layout, so code may write the fields directly without announcing
 * it.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
  Graphic::DescribeGraphic(t);
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("wrap", &Text::wrap);
  t.Field("lineSpacing", &Text::lineSpacing);
}

const TextLayout& Text::Layout() const {
  const RectTransform* rect = GetRectTransform();
  CacheKey key{text, TextStyle{static_cast<float>(fontSize), alignment, wrap, lineSpacing},
               rect ? rect->Size() : Vec2(0, 0)};
  if (!cacheValid_ || !(key == cachedFor_)) {
    // Must come before the move below, which empties key.
    cached_ = LayoutText(Font::Default(), key.text, key.area, key.style);
    cachedFor_ = std::move(key);
    cacheValid_ = true;
  }
  return cached_;
}

}  // namespace engine
