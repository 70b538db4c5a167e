/*
 * Draws the HUD's pictures in code and gives them to the images that show them. DrawHudArt picks a
 * drawing function by name; all but Fill describe their shapes as signed distances and pass them
 * as layers to Paint, which turns them into smooth-edged pixels. HudArt::Start keeps the result in
 * the texture library under a name made from art, so components with the same art share one
 * drawing.
 */
#include "game/hero/HudArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"

namespace hammerhold {

void HudArt::Describe(engine::TypeBuilder<HudArt>& t) { t.Field("art", &HudArt::art); }

namespace {

using engine::Bitmap;
using engine::Vec2;
using engine::Vec4;

// Coverage of a shape whose signed distance (pixels, negative inside) is d.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Distance from p to the nearest point between a and b; h is that point's place along the line,
// held to the ends. Subtracting half a width from the result gives a stroke with round ends. a and
// b must differ, or this divides by zero.
float Segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// half reaches to the outer edge, rounding included. With half (26, 5) and radius 4, a point 26 to
// the right of the centre gives q = (4, -1), and 4 + 0 - 4 = 0, exactly on the edge.
float RoundBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Layers painted over each other, straight alpha; p in pixels from the top left.
struct Layer {
  std::function<float(Vec2)> distance;
  Vec4 colour;
};

// Layers go from bottom to top, so the first one listed is covered by those after it.
Bitmap Paint(int w, int h, const std::vector<Layer>& layers) {
  Bitmap image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Samples the pixel's centre; if an edge passes exactly through it, Cover gives 0.5.
      const Vec2 p(x + 0.5f, y + 0.5f);
      Vec4 out(0);
      for (const Layer& l : layers) {
        const float a = Cover(l.distance(p)) * l.colour.a;
        // The share of the lower layers that still shows. A layer of 0.5 over an alpha of 0.5
        // keeps 0.25, for 0.75 in total.
        const float keep = out.a * (1 - a);
        const float alpha = a + keep;
        // Dividing by the new alpha keeps the colour unmultiplied; where nothing is painted yet,
        // the test avoids dividing by zero.
        if (alpha > 0) out = Vec4((Vec4(l.colour) * a + out * keep) / alpha);
        // The line above also blended the fourth component as if it were a colour, so the true
        // alpha is put back.
        out.a = alpha;
      }
      uint8_t* px = image.At(x, y);
      for (int c = 0; c < 4; ++c) px[c] = static_cast<uint8_t>(std::clamp(out[c], 0.0f, 1.0f) * 255 + 0.5f);
    }
  return image;
}

// The shapes below use fixed coordinates on a 128 pixel square, so changing this alone would not
// scale them.
constexpr int kIcon = 128;
const Vec4 kInk{1, 0.97f, 0.9f, 1};
const Vec4 kShade{0.1f, 0.08f, 0.06f, 0.55f};

// An upright sword: blade, cross-guard, grip and pommel, with a drop shadow.
Bitmap Sword() {
  auto blade = [](Vec2 p) { return Segment(p, {64, 14}, {64, 84}) - 7; };
  auto tip = [](Vec2 p) { return Segment(p, {64, 10}, {64, 20}) - 3; };
  auto guard = [](Vec2 p) { return RoundBox(p, {64, 88}, {26, 5}, 4); };
  auto grip = [](Vec2 p) { return RoundBox(p, {64, 102}, {5, 11}, 3); };
  auto pommel = [](Vec2 p) { return glm::length(p - Vec2(64, 117)) - 7; };
  // The smallest distance joins the parts into one outline, so overlaps are not painted twice.
  auto all = [=](Vec2 p) { return std::min({blade(p), tip(p), guard(p), grip(p), pommel(p)}); };
  // Sampling at p - (3, 3) moves the shape 3 pixels right and down, which makes the shadow.
  return Paint(kIcon, kIcon, {{[=](Vec2 p) { return all(p - Vec2(3, 3)); }, kShade},
                              {all, kInk},
                              {[](Vec2 p) { return Segment(p, {64, 18}, {64, 80}) - 1.2f; }, {0.6f, 0.62f, 0.68f, 1}},
                              {grip, {0.45f, 0.28f, 0.15f, 1}}});
}

// A drawn bow: an arc, its string and an arrow across it.
Bitmap Bow() {
  auto arc = [](Vec2 p) { return std::abs(glm::length(p - Vec2(30, 64)) - 58) - 5; };
  // Taking the larger distance keeps only the part of the circle at x of 40 or more.
  auto arcHalf = [=](Vec2 p) { return std::max(arc(p), 40 - p.x); };
  auto string = [](Vec2 p) { return Segment(p, {64, 16}, {64, 112}) - 1.5f; };
  auto shaft = [](Vec2 p) { return Segment(p, {30, 64}, {112, 64}) - 2.5f; };
  auto head = [](Vec2 p) { return std::min(Segment(p, {100, 54}, {118, 64}), Segment(p, {100, 74}, {118, 64})) - 3; };
  auto feather = [](Vec2 p) { return std::min(Segment(p, {22, 54}, {38, 64}), Segment(p, {22, 74}, {38, 64})) - 3; };
  auto all = [=](Vec2 p) { return std::min({arcHalf(p), string(p), shaft(p), head(p), feather(p)}); };
  return Paint(kIcon, kIcon, {{[=](Vec2 p) { return all(p - Vec2(3, 3)); }, kShade}, {all, kInk}});
}

// The face of a round touch button: a dark disc with a light rim.
Bitmap Button() {
  auto disc = [](Vec2 p) { return glm::length(p - Vec2(64, 64)) - 60; };
  // A radius 7 pixels smaller than the disc's leaves a rim of that width.
  auto inner = [](Vec2 p) { return glm::length(p - Vec2(64, 64)) - 53; };
  return Paint(kIcon, kIcon, {{disc, {1, 1, 1, 0.9f}}, {inner, {0.82f, 0.82f, 0.82f, 0.85f}}});
}

// The band runs from radius 55 to 61, and the faint disc fills the space inside it.
Bitmap Ring() {
  return Paint(kIcon, kIcon, {{[](Vec2 p) { return std::abs(glm::length(p - Vec2(64, 64)) - 58) - 3; }, {1, 1, 1, 0.9f}},
                              {[](Vec2 p) { return glm::length(p - Vec2(64, 64)) - 55; }, {1, 1, 1, 0.25f}}});
}

// The walking area: a faint rounded square with a fainter edge.
Bitmap Pad() {
  return Paint(kIcon, kIcon, {{[](Vec2 p) { return std::abs(RoundBox(p, {64, 64}, {60, 60}, 26)) - 1.5f; }, {1, 1, 1, 0.7f}},
                              {[](Vec2 p) { return RoundBox(p, {64, 64}, {58, 58}, 24); }, {1, 1, 1, 0.2f}}});
}

// The health bar's gold frame, open in the middle, drawn over the fill, and
// the glossy fill itself.
Bitmap Frame() {
  auto rim = [](Vec2 p) {
    // The negated inner box cuts the opening, leaving a border of 126 - 121 = 5 pixels, and 14 - 9
    // = 5 above and below.
    return std::max(RoundBox(p, {128, 16}, {126, 14}, 7), -RoundBox(p, {128, 16}, {121, 9}, 3));
  };
  return Paint(256, 32, {{[=](Vec2 p) { return rim(p - Vec2(0, 1.5f)); }, {0, 0, 0, 0.5f}}, {rim, {0.88f, 0.7f, 0.32f, 1}}});
}

Bitmap Fill() {
  Bitmap image(8, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 8; ++x) {
      // Lighter at the top, a thin highlight line, darker at the bottom.
      const float t = y / 31.0f;
      // Rows 6 to 8 are full white; elsewhere brightness falls from 0.95 in the top row to 0.6 in
      // the bottom one.
      const float v = y >= 6 && y <= 8 ? 1.0f : 0.95f - 0.35f * t;
      uint8_t* p = image.At(x, y);
      p[0] = p[1] = p[2] = static_cast<uint8_t>(v * 255);
      p[3] = 255;
    }
  return image;
}

}  // namespace

// Names must match exactly; any other gives nullopt, which Start reports.
std::optional<Bitmap> DrawHudArt(std::string_view art) {
  if (art == "sword") return Sword();
  if (art == "bow") return Bow();
  if (art == "button") return Button();
  if (art == "ring") return Ring();
  if (art == "pad") return Pad();
  if (art == "frame") return Frame();
  if (art == "fill") return Fill();
  return std::nullopt;
}

void HudArt::Start() {
  auto* image = GameObject().GetComponent<engine::Image>();
  if (!image) return;
  const std::string name = "hud/" + art;
  engine::TextureLibrary& textures = GetEngine().System<engine::RenderSystem>().Textures();
  if (!textures.Find(name)) {
    auto drawn = DrawHudArt(art);
    if (!drawn) {
      engine::Log::Warning("no HUD art named '" + art + "'");
      // The image keeps the texture it had.
      return;
    }
    textures.Set(name, std::move(*drawn));
  }
  image->texture = name;
}

}  // namespace hammerhold
