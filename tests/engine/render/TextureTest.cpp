#include <gtest/gtest.h>

#include <set>

#include "engine/render/TextureLibrary.h"

namespace engine {
namespace {

int Variety(const Bitmap& image) {
  std::set<int> seen;
  for (size_t i = 0; i < image.pixels.size(); i += 4) seen.insert(image.pixels[i + 1]);
  return static_cast<int>(seen.size());
}

TEST(ProceduralTextures, AreVariedAndTileSeamlessly) {
  for (const Bitmap& image : {GenerateCloudTexture(128), GenerateGroundTexture(128)}) {
    EXPECT_GT(Variety(image), 40);
    // Opposite edges meet: the last column is close to the first.
    int worst = 0;
    for (int y = 0; y < image.height; ++y)
      worst = std::max(worst, std::abs(image.At(0, y)[1] - image.At(image.width - 1, y)[1]));
    EXPECT_LT(worst, 30);
  }
}

TEST(ProceduralTextures, LibraryMakesBuiltinsAndVersionsReplacements) {
  TextureLibrary library;
  ASSERT_NE(library.Find("clouds"), nullptr);
  ASSERT_NE(library.Find("ground"), nullptr);
  EXPECT_EQ(library.Find("nothing"), nullptr);
  library.Set("atlas", Bitmap(4, 4));
  const int first = library.Find("atlas")->version;
  library.Set("atlas", Bitmap(8, 8));
  EXPECT_GT(library.Find("atlas")->version, first);
  EXPECT_EQ(library.Find("atlas")->image.width, 8);
}

}  // namespace
}  // namespace engine
