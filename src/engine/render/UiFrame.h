#pragma once

namespace engine {

class Engine;
class FontAtlas;
struct RenderFrame;

inline constexpr const char* kFontTexture = "@font";

// Appends the quads of every Bitmap and Text on the canvases, in drawing
// order, to frame.ui; a Button tints the graphics of its object and its
// children (the pressed look). Glyphs come from the atlas, which may grow meanwhile.
void BuildUi(Engine& engine, RenderFrame& frame, FontAtlas& atlas);

}  // namespace engine
