// Every unit kind alone against a plain background, from the distance the
// hero's camera keeps: each two kinds differ in silhouette and in colour.
// The pictures stay in unit-kinds/ of the working folder for looking at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "../units/Battlefield.h"
#include "engine/platform/Desktop.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace hammerhold {
namespace {

// Each name serves twice, as the prefab to spawn and as the name of its PNG file.
constexpr const char* kKinds[] = {"hero",  "elfLightInfantry", "elfHeavyInfantry", "humanHeavyCavalry",
                                  "dwarf", "orcInfantry",      "orcWolf",          "orcArcher",
                                  "cockroach", "arachnid"};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// Measure fills one per kind. An index into mask is y * width + x, so two masks can be compared
// only when their images have the same size.
struct Picture {
  std::vector<bool> mask;  // pixels that are not background
  engine::Vec3 mean{0};    // mean colour of those, 0..255
  int area = 0;
};

// The top left pixel stands for the background, so the unit must not reach that corner. A pixel
// counts as unit when its three channel differences add up to more than 12: four off in each
// channel is still background, five off in each is not.
Picture Measure(const engine::Bitmap& image) {
  Picture p;
  p.mask.resize(size_t(image.width) * image.height);
  const uint8_t* bg = image.At(0, 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* c = image.At(x, y);
      if (std::abs(c[0] - bg[0]) + std::abs(c[1] - bg[1]) + std::abs(c[2] - bg[2]) <= 12) continue;
      p.mask[size_t(y) * image.width + x] = true;
      p.mean += engine::Vec3(c[0], c[1], c[2]);
      ++p.area;
    }
  // An empty picture keeps a mean of zero instead of dividing by zero.
  if (p.area) p.mean /= float(p.area);
  return p;
}

// Shared pixels over pixels covered by either: 6000 shared out of 8000 gives 0.75. Two empty masks
// give 1.0, so a pair that drew nothing counts as identical and fails the limit below.
double IntersectionOverUnion(const Picture& a, const Picture& b) {
  size_t both = 0, either = 0;
  for (size_t i = 0; i < a.mask.size(); ++i) {
    both += a.mask[i] && b.mask[i];
    either += a.mask[i] || b.mask[i];
  }
  return either ? double(both) / double(either) : 1.0;
}

engine::Bitmap Crop(const engine::Bitmap& image, int x0, int y0, int w, int h) {
  engine::Bitmap out(w, h);
  for (int y = 0; y < h; ++y) std::copy_n(image.At(x0, y0 + y), size_t(w) * 4, out.At(0, y));
  return out;
}

TEST(UnitKinds, EachKindDiffersInShapeAndColour) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Battlefield field;
  engine::Engine& engine = field.engine;
  auto& sun = engine.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({48, -35, 0});
  sun.AddComponent<engine::Light>().intensity = 1.5f;  // as in the main scene
  sun.AddComponent<engine::RenderSettings>();
  // Where the hero's camera sits behind the hero, looking at a unit turned three quarters to it.
  auto& eye = engine.CreateObject("Eye");
  eye.GetTransform().SetPosition({0, 3.2f, -6});
  eye.GetTransform().SetEulerAngles({14, 0, 0});
  auto& camera = eye.AddComponent<engine::Camera>();
  // A flat clear colour in place of the sky lets Measure tell the unit from the background by one
  // sample.
  camera.sky = false;
  camera.clearColor = {0.55f, 0.6f, 0.66f, 1};
  engine::WindowOptions window;
  window.hidden = true;
  window.vsync = false;
  window.sound = false;
  engine::AttachDesktop(engine, window);

  const std::filesystem::path folder = std::filesystem::current_path() / "unit-kinds";
  std::filesystem::create_directories(folder);
  std::vector<Picture> pictures;
  for (const char* kind : kKinds) {
    engine::SceneObject& unit = field.Spawn(kind, 0, 0, 150);
    // Cameras inside the prefab, inactive ones included, are switched off so that the view stays
    // with Eye.
    for (auto* c : unit.GetComponentsInChildren<engine::Camera>(true)) c->GameObject().SetActive(false);
    field.Step(3);
    const engine::Bitmap image = engine::CaptureFrame(engine, Battlefield::kFrame);
    // Only the saved file is cropped. Measure gets the whole image, so the masks stay equal in
    // size and position.
    engine::WritePng(folder / (std::string(kind) + ".png"), Crop(image, 390, 100, 500, 560));
    pictures.push_back(Measure(image));
    EXPECT_GT(pictures.back().area, 4000) << kind << " is seen";
    engine.Destroy(unit);
    field.Step();
  }
  for (int a = 0; a < kKindCount; ++a)
    for (int b = a + 1; b < kKindCount; ++b) {
      SCOPED_TRACE(std::string(kKinds[a]) + " and " + kKinds[b]);
      EXPECT_LT(IntersectionOverUnion(pictures[a], pictures[b]), 0.8);
      // This is the straight-line distance between mean colours: 12 apart in each channel gives
      // about 20.8 and passes, 11 gives about 19.1 and fails.
      EXPECT_GT(glm::distance(pictures[a].mean, pictures[b].mean), 20.0f);
    }
}

}  // namespace
}  // namespace hammerhold
