#include "engine/render/UiFrame.h"

#include "engine/core/Engine.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiOrder.h"

namespace engine {
namespace {

// UI rectangles are y up from the bottom; quads are y down from the top.
Vec4 ToQuadRect(const Rect& r, float screenHeight) {
  return {r.min.x, screenHeight - r.min.y - r.size.y, r.size.x, r.size.y};
}

void AddText(const Text& text, const Rect& screen, float scale, Color color, RenderFrame& frame, FontAtlas& atlas,
             int fontTexture) {
  const float pixelSize = text.fontSize * scale;
  for (const LaidOutGlyph& g : text.Layout().glyphs) {
    if (g.glyphIndex == 0 || g.box.size.x <= 0) continue;
    const FontAtlas::Slot& slot = atlas.Glyph(g.glyphIndex, pixelSize);
    if (slot.size.x <= 0) continue;
    // Whole pixels keep the glyphs crisp.
    const Vec2 pen = glm::round(screen.min + g.origin * scale);
    const Rect glyph{pen + slot.offset, slot.size};
    // Atlas rows run top to bottom, so v0 is the glyph's top.
    frame.ui.push_back({ToQuadRect(glyph, float(frame.height)), slot.uv, color, fontTexture});
  }
}

// A button tints the graphics of its own object and of its children (its
// icon and label), so a press shows on all of it.
Color TintFor(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    const Button* button = o->GetComponent<Button>();
    if (button && button->Enabled()) return button->Tint();
  }
  return Color(1);
}

}  // namespace

void BuildUi(Engine& engine, RenderFrame& frame, FontAtlas& atlas) {
  int fontTexture = -1;
  for (SceneObject* o : UiObjectsInDrawOrder(engine)) {
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    const auto screen = rt->ScreenRect();
    const Canvas* canvas = rt->GetCanvas();
    if (!screen || !canvas) continue;
    const Color tint = TintFor(*o);
    for (auto& c : o->Components()) {
      if (!c->Enabled()) continue;
      if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
        const int texture = image->texture.empty() ? -1 : frame.TextureIndex(image->texture);
        frame.ui.push_back({ToQuadRect(*screen, float(frame.height)), {0, 0, 1, 1}, image->color * tint, texture});
      } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
        if (fontTexture < 0) fontTexture = frame.TextureIndex(kFontTexture);
        AddText(*text, *screen, canvas->ScaleFactor(), text->color * tint, frame, atlas, fontTexture);
      }
    }
  }
}

}  // namespace engine
