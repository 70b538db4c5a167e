#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A UTF-8 label in the default font (Font::Default), laid out in its
// RectTransform. Sizes are canvas units.
class Text : public Graphic {
 public:
  static void Describe(TypeBuilder<Text>& t);
  std::string text;
  int fontSize = 14;
  ETextAnchor alignment = ETextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;

  // Glyphs from the rectangle's bottom-left corner in canvas units; a
  // renderer adds the rectangle's place and multiplies by the canvas scale.
  // Kept until the text, style or rectangle size changes.
  const TextLayout& Layout() const;

 private:
  struct CacheKey {
    std::string text;
    TextStyle style;
    Vec2 area{0, 0};
    bool operator==(const CacheKey& o) const {
      return text == o.text && style.fontSize == o.style.fontSize && style.alignment == o.style.alignment &&
             style.wrap == o.style.wrap && style.lineSpacing == o.style.lineSpacing && area == o.area;
    }
  };
  mutable CacheKey cachedFor_;
  mutable TextLayout cached_;
  mutable bool cacheValid_ = false;
};

}  // namespace engine
