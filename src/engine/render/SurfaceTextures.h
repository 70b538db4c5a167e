#pragma once
#include <string_view>
#include <optional>

#include "engine/render/Bitmap.h"

namespace engine {

// Tileable surfaces made from noise at start, so no image ships with the
// game: "stone" (blocks and mortar), "wood" (planks), "roof" (tiles),
// "grass", "earth", "cloth", "metal". They carry their own colour and are
// meant to be tinted lightly; none for another name.
std::optional<Bitmap> GenerateSurface(std::string_view name, int size = 256);

// Tileable fractal noise in about [-1, 1], repeating every `period` units.
float TiledFbm(float x, float y, int period, int octaves, int seed);

}  // namespace engine
