/*
 * Computes each surface pixel by pixel from layered noise, a cell hash and a brick pattern.
 * GenerateSurface picks a painter by name, and the painter hands Paint a function from u and v to
 * a colour. To tile, a pattern must meet itself at the edges, so noise coordinates span whole
 * periods, and bands and cells come in whole numbers.
 */
#include "engine/render/SurfaceTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <stb/stb_perlin.h>

namespace engine {

// Each octave has half the amplitude and twice the frequency of the one before, with the wrap
// length doubled to match, so all octaves repeat together: period 8 with 3 octaves wraps at 8, 16
// and 32.
float TiledFbm(float x, float y, int period, int octaves, int seed) {
  float sum = 0, amp = 0.5f, freq = 1;
  for (int o = 0; o < octaves; ++o) {
    const int wrap = period * static_cast<int>(freq);
    sum += amp * stb_perlin_noise3_wrap_nonpow2(x * freq, y * freq, seed * 1.7f, wrap, wrap, 0,
                                                static_cast<unsigned char>(seed + o));
    amp *= 0.5f;
    freq *= 2;
  }
  return sum;
}

namespace {

using Vec3f = std::array<float, 3>;

// Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A repeatable pseudo-random value in [0, 1) for an integer cell.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic, so overflow wraps by definition. The 24 bits kept at the end fit a float
  // exactly, which holds the result below 1.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffff) / float(0x1000000);
}

Bitmap Paint(int size, const std::function<Vec3f(float u, float v)>& colour) {
  Bitmap image(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres, so u and v stay strictly between 0 and 1.
      const Vec3f c = colour((x + 0.5f) / size, (y + 0.5f) / size);
      uint8_t* p = image.At(x, y);
      p[0] = Byte(c[0]);
      p[1] = Byte(c[1]);
      p[2] = Byte(c[2]);
      p[3] = 255;
    }
  return image;
}

Vec3f Mix(Vec3f a, Vec3f b, float t) {
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
Vec3f Scale(Vec3f a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// Courses of `rows` x `columns` bricks, every other course shifted by half.
// Gives the brick's cell and how far the point is from its mortar (0 on it).
struct Course {
  int cx, cy;
  float edge;
};
Course Bricks(float u, float v, int columns, int rows, float mortar) {
  const float fy = v * rows;
  const int cy = static_cast<int>(std::floor(fy));
  // With 4 columns and 8 rows, u 0.95 and v 0.2 fall in row 1 at fx 4.3, whose cell 4 wraps to 0,
  // the brick cut off at the left edge. The row count must be even for the shift to alternate
  // across the v edge too.
  const float fx = u * columns + (cy % 2 ? 0.5f : 0.0f);
  const int cx = static_cast<int>(std::floor(fx)) % columns;
  // Divided back into texture units, so mortar is equally wide in both directions.
  const float dx = std::min(fx - std::floor(fx), 1 - (fx - std::floor(fx))) / columns;
  const float dy = std::min(fy - cy, 1 - (fy - cy)) / rows;
  return {cx, cy, std::clamp(std::min(dx, dy) / mortar, 0.0f, 1.0f)};
}

Bitmap Stone(int size) {
  return Paint(size, [](float u, float v) {
    const Course b = Bricks(u, v, 4, 8, 0.012f);
    const float grain = TiledFbm(u * 16, v * 16, 16, 4, 3) * 0.5f;
    const float block = 0.8f + 0.35f * Hash(b.cx, b.cy, 5);
    const Vec3f rock = Scale({0.62f, 0.6f, 0.56f}, block * (1 + grain * 0.35f));
    const Vec3f mortar = {0.36f, 0.34f, 0.31f};
    // Block edges are chipped darker just before the mortar.
    return Mix(mortar, Scale(rock, 0.85f + 0.15f * std::sqrt(b.edge)), b.edge > 0.35f ? 1.0f : b.edge / 0.35f);
  });
}

Bitmap Wood(int size) {
  return Paint(size, [](float u, float v) {
    constexpr int kPlanks = 4;
    const int plank = static_cast<int>(u * kPlanks);
    const float across = u * kPlanks - plank;
    // Makes 18 whole waves along v, so the grain closes at the edge; noise bends them and each
    // plank gets its own phase.
    const float ring = std::sin((v * 6 + TiledFbm(u * 4, v * 8, 4, 3, 9) * 1.5f + plank * 0.37f) * 6.2832f * 3);
    const float grain = TiledFbm(u * 8, v * 32, 8, 3, 10) * 0.2f;
    const float tone = 0.8f + 0.3f * Hash(plank, 0, 2) + 0.12f * ring + grain;
    const float seam = std::min(across, 1 - across) < 0.03f ? 0.55f : 1.0f;
    return Scale({0.55f, 0.37f, 0.2f}, tone * seam);
  });
}

Bitmap Roof(int size) {
  return Paint(size, [](float u, float v) {
    const Course b = Bricks(u, v, 8, 8, 0.02f);
    const float fy = v * 8 - std::floor(v * 8);
    // Each tile darkens towards its lower edge, under the tile above.
    const float shade = 0.65f + 0.35f * fy;
    const float tone = 0.85f + 0.3f * Hash(b.cx, b.cy, 8) + TiledFbm(u * 8, v * 8, 8, 3, 4) * 0.15f;
    const Vec3f tile = Scale({0.62f, 0.26f, 0.18f}, tone * shade);
    // The full tile colour is reached at half the mortar distance.
    return Mix({0.2f, 0.1f, 0.08f}, tile, std::min(b.edge * 2, 1.0f));
  });
}

Bitmap Grass(int size) {
  return Paint(size, [](float u, float v) {
    const float n = TiledFbm(u * 8, v * 8, 8, 5, 21) * 0.5f + 0.5f;
    const float blades = TiledFbm(u * 64, v * 64, 64, 2, 22);
    return Scale({0.3f, 0.48f, 0.18f}, 0.6f + 0.6f * n + 0.25f * blades);
  });
}

Bitmap Earth(int size) {
  return Paint(size, [](float u, float v) {
    const float n = TiledFbm(u * 8, v * 8, 8, 5, 31) * 0.5f + 0.5f;
    // Only noise peaks above 0.25 become pebbles; a value of 0.45 gives a half blend.
    const float pebbles = std::max(0.0f, TiledFbm(u * 32, v * 32, 32, 2, 32) - 0.25f) * 2.5f;
    return Mix(Scale({0.45f, 0.33f, 0.22f}, 0.75f + 0.4f * n), {0.6f, 0.57f, 0.52f}, std::min(pebbles, 1.0f));
  });
}

Bitmap Cloth(int size) {
  return Paint(size, [size](float u, float v) {
    // A plain weave: alternating threads, a little uneven.
    const int x = static_cast<int>(u * size / 2), y = static_cast<int>(v * size / 2);
    // Threads are 2 pixels wide, so the weave repeats every 4 pixels and tiles when size is a
    // multiple of 4.
    const float weave = ((x + y) % 2) ? 0.92f : 1.05f;
    const float n = TiledFbm(u * 4, v * 4, 4, 3, 41) * 0.12f;
    return Scale({0.8f, 0.78f, 0.74f}, weave + n);
  });
}

Bitmap Metal(int size) {
  return Paint(size, [](float u, float v) {
    // Brushed along u, with a few dark rivets.
    const float brushed = TiledFbm(u * 2, v * 64, 2, 3, 51) * 0.2f + TiledFbm(u * 8, v * 8, 8, 3, 52) * 0.15f;
    // Offset from the centre of a cell in a 4 x 4 grid. The rivet radius is about 0.063 of a cell,
    // or 4 pixels at size 256.
    const float du = u * 4 - std::floor(u * 4) - 0.5f, dv = v * 4 - std::floor(v * 4) - 0.5f;
    const float rivet = du * du + dv * dv < 0.004f ? 0.6f : 1.0f;
    return Scale({0.7f, 0.72f, 0.76f}, (0.9f + brushed) * rivet);
  });
}

}  // namespace

std::optional<Bitmap> GenerateSurface(std::string_view name, int size) {
  if (name == "stone") return Stone(size);
  if (name == "wood") return Wood(size);
  if (name == "roof") return Roof(size);
  if (name == "grass") return Grass(size);
  if (name == "earth") return Earth(size);
  if (name == "cloth") return Cloth(size);
  if (name == "metal") return Metal(size);
  return std::nullopt;
}

}  // namespace engine
