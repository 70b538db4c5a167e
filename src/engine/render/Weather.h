#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Rain falling as streaks in a box around the camera that draws the scene,
// for as long as its object is active (the storm's).
class Rain : public Component {
 public:
  static void Describe(TypeBuilder<Rain>& t);
  int count = 1200;
  float radius = 14;   // of the box around the camera, metres
  float height = 12;
  float speed = 16;    // metres a second
  float length = 0.7f;
  Color color{0.72f, 0.78f, 0.88f, 0.32f};
};

// A bolt of lightning while its object is active: a bright jagged line from
// `height` to the ground, `distance` ahead of the camera and turned aside by
// an angle that `seed` picks; a new seed gives a new shape.
class LightningBolt : public Component {
 public:
  static void Describe(TypeBuilder<LightningBolt>& t);
  int seed = 1;
  float distance = 70;
  float height = 60;
  float width = 0.5f;
  Color color{0.85f, 0.9f, 1, 1};
};

class Engine;
struct CameraView;

// Something drawn that no MeshRenderer stands for: rain, the bolt.
struct Drawable {
  EMesh mesh;
  Mat4 model;
  Color color;
  Vec3 emission;
};

// The streaks of every active Rain and the shapes of every active bolt, for
// the last camera that draws a whole picture.
void GatherWeather(Engine& engine, const std::vector<CameraView>& views, std::vector<Drawable>& out);

}  // namespace engine
