/*
 * Keeps named textures in a map and fills in the built-in ones on first lookup. Find stores what
 * it generates through Set, so generated and supplied images are versioned alike, and a name
 * supplied earlier is not replaced by a generated image. The cloud and ground painters tile
 * because their noise spans whole periods.
 */
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SurfaceTextures.h"

namespace engine {
namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

const TextureLibrary::Entry* TextureLibrary::Find(const std::string& name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    if (name == "clouds") Set(name, GenerateCloudTexture(256));
    else if (name == "ground") Set(name, GenerateGroundTexture(256));
    else if (auto surface = GenerateSurface(name)) Set(name, std::move(*surface));
    else return nullptr;
    it = entries_.find(name);
  }
  // Map nodes don't move, so the pointer survives later insertions, though a Set of the same name
  // changes what it points to.
  return &it->second;
}

void TextureLibrary::Set(const std::string& name, Bitmap image) {
  Entry& e = entries_[name];
  e.image = std::move(image);
  // A new entry starts at 0, so its first Set gives version 1 and a replacement gives 2.
  ++e.version;
}

Bitmap GenerateCloudTexture(int size, int seed) {
  Bitmap image(size, size);
  constexpr int kPeriod = 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float n = TiledFbm(float(x) / size * kPeriod, float(y) / size * kPeriod, kPeriod, 5, seed);
      // Dark storm clouds: grey lumps with thin gaps; alpha carries the density.
      const float density = std::clamp(n * 1.6f + 0.55f, 0.0f, 1.0f);
      const float shade = 0.35f + 0.4f * density;
      uint8_t* p = image.At(x, y);
      p[0] = Byte(shade * 0.95f);
      p[1] = Byte(shade);
      p[2] = Byte(shade * 1.08f);
      p[3] = Byte(density);
    }
  return image;
}

Bitmap GenerateGroundTexture(int size, int seed) {
  Bitmap image(size, size);
  constexpr int kPeriod = 8;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / size * kPeriod, v = float(y) / size * kPeriod;
      const float grass = TiledFbm(u, v, kPeriod, 4, seed) * 0.5f + 0.5f;
      // Half the frequency with half the period still tiles and makes patches broader than the
      // grass detail. Noise from -0.08 to 0.32 runs from no mud to all mud.
      const float dirt = std::clamp(TiledFbm(u * 0.5f, v * 0.5f, kPeriod / 2, 3, seed + 5) * 2.5f + 0.2f, 0.0f, 1.0f);
      uint8_t* p = image.At(x, y);
      // Mud patches in wet grass.
      p[0] = Byte((0.20f + 0.15f * grass) * (1 - dirt) + (0.32f + 0.1f * grass) * dirt);
      p[1] = Byte((0.33f + 0.22f * grass) * (1 - dirt) + (0.25f + 0.08f * grass) * dirt);
      p[2] = Byte((0.12f + 0.08f * grass) * (1 - dirt) + (0.16f + 0.05f * grass) * dirt);
      p[3] = 255;
    }
  return image;
}

}  // namespace engine
