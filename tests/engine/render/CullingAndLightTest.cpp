// What each view draws: renderers outside a camera's view are left out, the
// sun's shadow map takes the casters around the view, and the lights, room
// settings and weather reach the frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Weather.h"

namespace engine {
namespace {

using ECommand = NullRenderer::ECommand;

// Each test starts from a bare scene: one camera at the origin looking along positive z with a far
// clip of 200, one tilted sun, and a null renderer whose recorded commands can be counted. Tests
// add parts, call Instances to run a frame and read the draw counts, then look at Frame for what
// the same frame carried.
class Views : public ::testing::Test {
 protected:
  Views() {
    engine_.CreateObject("Camera").AddComponent<Camera>().farClip = 200;
    auto& sun = engine_.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    auto renderer = std::make_unique<NullRenderer>();
    // The raw pointer has to be taken before the move below, which empties the local owner. From
    // then on null_ only borrows the renderer.
    null_ = renderer.get();
    engine_.System<RenderSystem>().SetRenderer(std::move(renderer));
  }

  MeshRenderer& Add(Vec3 at, Color color = Color(1)) {
    auto& o = engine_.CreateObject("Part");
    o.GetTransform().SetPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.color = color;
    return r;
  }

  // Runs one whole frame and sums the instances of the commands of that kind, so parts batched
  // into one draw still count singly. Since time moves on by a sixtieth of a second per call, two
  // counts come from two different frames.
  uint32_t Instances(ECommand kind) {
    engine_.Frame(1.0 / 60);
    uint32_t n = 0;
    for (auto& c : null_->Commands())
      if (c.kind == kind) n += c.instances;
    return n;
  }

  const RenderFrame& Frame() { return engine_.System<RenderSystem>().LastFrame(); }

  Engine engine_;
  NullRenderer* null_ = nullptr;
};

TEST_F(Views, CameraDrawsOnlyWhatItCanSee) {
  struct Case {
    Vec3 at;
    bool seen;
  };
  // The part far aside sits 40 across at a depth of 10, about 76 degrees off the view axis.
  const Case cases[] = {{{0, 0, 10}, true},    {{0, 0, -10}, false},  // ahead, behind
                        {{40, 0, 10}, false},  {{0, 0, 190}, true},   // far aside, near the far plane
                        {{0, 0, 260}, false},  {{0.5f, 0, 0.2f}, true}};  // beyond it, grazing the near plane
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.z);
    auto& r = Add(c.at);
    EXPECT_EQ(Instances(ECommand::Mesh), c.seen ? 1u : 0u);
    // One part lives at a time, so a count of 1 or 0 can come from this case alone.
    engine_.Destroy(r.GameObject());
    engine_.Frame(1.0 / 60);
  }
}

TEST_F(Views, ShadowMapTakesOpaqueCastersAroundTheViewOnly) {
  Add({0, 0, 10});
  Add({0, 0, -6});  // behind the camera, yet its shadow may fall into view
  Add({0, 0, 12}, Color(1, 1, 1, 0.5f));  // blended: no shadow
  Add({0, 0, 400});  // far beyond the shadow's reach
  // The casters are the parts at z 10 and z -6. The mesh count below is also 2 but from another
  // pair: z 10 and the blended part at z 12, while z -6 is behind the camera and z 400 is past the
  // far clip.
  EXPECT_EQ(Instances(ECommand::Shadow), 2u);
  EXPECT_EQ(Instances(ECommand::Mesh), 2u);
  EXPECT_TRUE(Frame().shadow.enabled);

  // The scene stays the same, so the drop to no shadow draws comes from the setting.
  engine_.FindComponents<Light>().front()->GameObject().AddComponent<RenderSettings>().shadows = false;
  EXPECT_EQ(Instances(ECommand::Shadow), 0u);
  EXPECT_FALSE(Frame().shadow.enabled);
}

TEST_F(Views, FurtherLightsFlashAndTheLatestSettingsCount) {
  auto& flash = engine_.CreateObject("Lightning");
  auto& light = flash.AddComponent<Light>();
  light.color = {1, 1, 1, 1};
  light.intensity = 2;
  engine_.CreateObject("World").AddComponent<RenderSettings>().fogEnd = 100;
  auto& room = engine_.CreateObject("Room").AddComponent<RenderSettings>();
  room.fog = true;
  room.fogEnd = 60;
  room.ambientGround = {0.3f, 0.2f, 0.1f, 1};
  // Called to run a frame; the count itself is not needed.
  Instances(ECommand::Mesh);
  const SceneLighting& l = Frame().lighting;
  // White at intensity 2 gives 2 in each channel.
  EXPECT_EQ(l.flashColor, Vec3(2));
  // The sun's blue of 0.9 raised to 2.2 is about 0.79.
  EXPECT_NEAR(l.lightColor.b, std::pow(0.9f, 2.2f), 1e-4) << "the first light stays the sun, in linear light";
  EXPECT_TRUE(l.fog);
  EXPECT_EQ(l.fogEnd, 60);
  EXPECT_EQ(l.ambientGround, Vec3(0.3f, 0.2f, 0.1f));

  // With the later settings object inactive, the earlier one takes over again and its fog end of
  // 100 returns.
  flash.SetActive(false);
  room.GameObject().SetActive(false);
  Instances(ECommand::Mesh);
  EXPECT_EQ(Frame().lighting.flashColor, Vec3(0));
  EXPECT_EQ(Frame().lighting.fogEnd, 100);
}

TEST_F(Views, RainFallsAroundTheCameraAndTheBoltIsDrawnWhileActive) {
  auto& storm = engine_.CreateObject("Storm");
  auto& rain = storm.AddComponent<Rain>();
  rain.count = 300;
  const uint32_t withRain = Instances(ECommand::Mesh);
  EXPECT_GT(withRain, 50u) << "the streaks ahead of the camera";
  EXPECT_LT(withRain, 300u) << "those behind it are culled";
  for (const InstanceData& i : Frame().instances) {
    // The fourth column of a model matrix holds the translation. As the camera is at the origin, x
    // and z are also the offsets from it.
    const Vec3 at(i.model[3]);
    EXPECT_LE(std::abs(at.x), rain.radius);
    EXPECT_LE(std::abs(at.z), rain.radius);
  }
  // The streaks fall: a later frame has them elsewhere.
  const Vec3 first(Frame().instances.front().model[3]);
  engine_.Frame(0.1);
  EXPECT_NE(Vec3(Frame().instances.front().model[3]), first);

  // The rain must be off, or its streaks would be counted as segments of the bolt.
  storm.SetActive(false);
  auto& bolt = engine_.CreateObject("Bolt").AddComponent<LightningBolt>();
  const uint32_t segments = Instances(ECommand::Mesh);
  EXPECT_GT(segments, 5u);
  // Both start at the wrong extreme, so the first segment replaces them.
  Vec3 low(0, 1e9f, 0), high(0, -1e9f, 0);
  for (const InstanceData& i : Frame().instances) {
    if (i.model[3].y < low.y) low = Vec3(i.model[3]);
    if (i.model[3].y > high.y) high = Vec3(i.model[3]);
  }
  // The segments have to reach from the lowest fifth of the bolt's height to above its half.
  EXPECT_LT(low.y, bolt.height * 0.2f);
  EXPECT_GT(high.y, bolt.height * 0.5f);
  bolt.GameObject().SetActive(false);
  EXPECT_EQ(Instances(ECommand::Mesh), 0u);
}

}  // namespace
}  // namespace engine
