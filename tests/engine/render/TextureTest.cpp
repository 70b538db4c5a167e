/*
 * Generates the procedural textures at a fixed size and measures their pixels instead of comparing
 * them with stored images: how many shades they have, how well the left and right edges meet, and
 * whether stone shows its courses. The library test then looks textures up by name and replaces
 * one, which must raise its version.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/SurfaceTextures.h"
#include "engine/render/TextureLibrary.h"

namespace engine {
namespace {

// Counts the distinct values of the second byte of each four-byte pixel, so the result lies
// between 0 and 256.
int Variety(const Bitmap& image) {
  std::set<int> seen;
  for (size_t i = 0; i < image.pixels.size(); i += 4) seen.insert(image.pixels[i + 1]);
  return static_cast<int>(seen.size());
}

TEST(ProceduralTextures, AreVariedAndTileSeamlessly) {
  std::vector<std::pair<std::string, Bitmap>> images = {{"clouds", GenerateCloudTexture(128)},
                                                        {"ground", GenerateGroundTexture(128)}};
  for (const char* surface : {"stone", "wood", "roof", "grass", "earth", "cloth", "metal"})
    images.emplace_back(surface, *GenerateSurface(surface, 128));
  for (const auto& [name, image] : images) {
    SCOPED_TRACE(name);
    EXPECT_GT(Variety(image), 40);
    // Opposite edges meet: the last column is close to the first.
    int worst = 0;
    // Compares one channel row by row and keeps the largest step across the seam.
    for (int y = 0; y < image.height; ++y)
      worst = std::max(worst, std::abs(image.At(0, y)[1] - image.At(image.width - 1, y)[1]));
    EXPECT_LT(worst, 30);
  }
}

TEST(ProceduralTextures, StoneShowsBlocksAndMortar) {
  const Bitmap stone = *GenerateSurface("stone", 256);
  // A mortar row lies between courses: every eighth of the height.
  auto brightness = [&](int x, int y) { return stone.At(x, y)[0] + stone.At(x, y)[1] + stone.At(x, y)[2]; };
  // In a 256-pixel image an eighth is 32 rows, so row 32 is mortar and row 48 lies midway through
  // the next course. Summing a whole row evens out the grain of single pixels.
  int mortar = 0, block = 0;
  for (int x = 0; x < 256; ++x) {
    mortar += brightness(x, 32);
    block += brightness(x, 48);
  }
  EXPECT_LT(mortar * 1.3, block);
  EXPECT_FALSE(GenerateSurface("chocolate").has_value());
}

TEST(ProceduralTextures, LibraryMakesBuiltinsAndVersionsReplacements) {
  TextureLibrary library;
  ASSERT_NE(library.Find("clouds"), nullptr);
  ASSERT_NE(library.Find("ground"), nullptr);
  ASSERT_NE(library.Find("stone"), nullptr);
  EXPECT_EQ(library.Find("nothing"), nullptr);
  library.Set("atlas", Bitmap(4, 4));
  // The number is copied out before the second Set replaces the entry.
  const int first = library.Find("atlas")->version;
  library.Set("atlas", Bitmap(8, 8));
  EXPECT_GT(library.Find("atlas")->version, first);
  EXPECT_EQ(library.Find("atlas")->image.width, 8);
}

}  // namespace
}  // namespace engine
