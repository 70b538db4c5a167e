/*
 * Generates rain streaks and lightning bolts as quads around the last camera that doesn't merely
 * clear depth, and appends them to the caller's list. Nothing is stored between frames: positions
 * come from hashed indices, elapsed time, the component fields and the camera. The quads are
 * turned towards that one eye, whichever view draws them.
 */
#include "engine/render/Weather.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/render/RenderFrame.h"

namespace engine {

void Rain::Describe(TypeBuilder<Rain>& t) {
  t.Field("count", &Rain::count)
      .Field("radius", &Rain::radius)
      .Field("height", &Rain::height)
      .Field("speed", &Rain::speed)
      .Field("length", &Rain::length)
      .Field("color", &Rain::color);
}

void LightningBolt::Describe(TypeBuilder<LightningBolt>& t) {
  t.Field("seed", &LightningBolt::seed)
      .Field("distance", &LightningBolt::distance)
      .Field("height", &LightningBolt::height)
      .Field("width", &LightningBolt::width)
      .Field("color", &LightningBolt::color);
}

namespace {

// 0..1 from an integer, the same every frame.
float Unit(uint32_t i) {
  i = (i ^ 61u) ^ (i >> 16);
  i *= 9u;
  i ^= i >> 4;
  i *= 0x27d4eb2du;
  i ^= i >> 15;
  return float(i & 0xffffff) / float(0x1000000);
}

// Using floor keeps negative input in range: -1 with period 20 gives 19.
float Wrap(float v, float period) { return v - period * std::floor(v / period); }

// Quads turned about Y towards the eye, so streaks show from any side.
Mat4 Upright(Vec3 at, Vec3 eye, Vec3 size) {
  // The extra half turn points the quad's local -Z at the eye, matching the -toEye axis of the
  // bolt quads.
  const float yaw = std::atan2(eye.x - at.x, eye.z - at.z) + glm::pi<float>();
  Mat4 m = glm::translate(Mat4(1), at) * glm::rotate(Mat4(1), yaw, Vec3(0, 1, 0));
  return glm::scale(m, size);
}

}  // namespace

void GatherWeather(Engine& engine, const std::vector<CameraView>& views, std::vector<Drawable>& out) {
  const CameraView* view = nullptr;
  for (const CameraView& v : views)
    if (!v.clearDepthOnly) view = &v;
  if (!view) return;
  const Vec3 eye = view->eye;
  const float time = static_cast<float>(engine.time.Elapsed());
  for (const Rain* rain : engine.FindComponents<Rain>()) {
    const float side = rain->radius * 2;
    for (int i = 0; i < rain->count; ++i) {
      // Each streak keeps its world column, wrapped into the box around the eye.
      const Vec3 low = eye - Vec3(rain->radius, rain->height * 0.5f, rain->radius);
      // A streak's x is a fixed value modulo side. With radius 10 and Unit 0.25 that value is 5:
      // at eye x 100, low is 90 and Wrap(-85, 20) is 15, giving 105; at eye x 97 the streak still
      // stands at 105. Height works alike, with time moving it down.
      const Vec3 at = low + Vec3(Wrap(Unit(i * 3) * side - low.x, side),
                                 Wrap(Unit(i * 3 + 2) * rain->height - time * rain->speed - low.y, rain->height),
                                 Wrap(Unit(i * 3 + 1) * side - low.z, side));
      // Streaks right at the eye would fill the picture with bars.
      if (glm::length(Vec2(at.x - eye.x, at.z - eye.z)) < 2.5f) continue;
      out.push_back({EMesh::Quad, Upright(at, eye, {0.025f, rain->length, 1}), rain->color, Vec3(rain->color) * 0.35f});
    }
  }
  for (const LightningBolt* bolt : engine.FindComponents<LightningBolt>()) {
    // The third row of the view matrix is the view's z axis in world space.
    Vec3 ahead = view->view[0][2] * Vec3(1, 0, 0) + view->view[1][2] * Vec3(0, 1, 0) + view->view[2][2] * Vec3(0, 0, 1);
    ahead.y = 0;
    // Looking straight up or down leaves nothing horizontal to normalize.
    if (glm::length(ahead) < 1e-3f) ahead = Vec3(0, 0, 1);
    // Spreads the seeds so that neighbouring ones don't share hash indices; a bolt uses 29 in a
    // row.
    const uint32_t seed = static_cast<uint32_t>(bolt->seed) * 7919u;
    // Up to 0.6 radians to either side of straight ahead.
    const float turn = (Unit(seed) - 0.5f) * 1.2f;
    ahead = glm::normalize(ahead);
    const Vec3 dir{ahead.x * std::cos(turn) + ahead.z * std::sin(turn), 0,
                   -ahead.x * std::sin(turn) + ahead.z * std::cos(turn)};
    Vec3 p = eye + dir * bolt->distance;
    p.y = bolt->height;
    const Vec3 across = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
    constexpr int kSegments = 14;
    const float step = bolt->height / kSegments;
    for (int s = 0; s < kSegments; ++s) {
      // The 14 steps bring the bolt from its height down to y 0. At height 140 each falls 10 and
      // strays up to 7 sideways and 3 in depth.
      const Vec3 next = p + Vec3(0, -step, 0) + across * ((Unit(seed + s * 2 + 1) - 0.5f) * step * 1.4f) +
                        dir * ((Unit(seed + s * 2 + 2) - 0.5f) * step * 0.6f);
      const Vec3 mid = (p + next) * 0.5f, d = next - p;
      // A quad facing the eye, stretched from p to next.
      const Vec3 toEye = glm::normalize(eye - mid);
      const Vec3 yAxis = d, xAxis = glm::normalize(glm::cross(d, toEye)) * bolt->width, zAxis = -toEye;
      Mat4 m(1);
      m[0] = Vec4(xAxis, 0);
      m[1] = Vec4(yAxis, 0);
      m[2] = Vec4(zAxis, 0);
      m[3] = Vec4(mid, 1);
      out.push_back({EMesh::Quad, m, bolt->color, Vec3(bolt->color) * 3.0f});
      // A faint glow around the core.
      m[0] *= 4.0f;
      // The alpha of 0.25 makes GatherBatches sort the glow among the blended batches.
      out.push_back({EMesh::Quad, m, Color(Vec3(bolt->color), 0.25f), Vec3(bolt->color) * 1.5f});
      p = next;
    }
  }
}

}  // namespace engine
