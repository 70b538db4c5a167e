/*
 * Checks how the render system turns cameras and mesh renderers into views, batches and instances,
 * with no graphics device. The tests build objects, run one engine frame and then look at the
 * result from either side: the frame data kept by RenderSystem, or the commands and statistics
 * recorded by the NullRenderer. Nothing is collected until that frame runs, so a scene has to be
 * complete before it. The last test covers loading a MeshRenderer from scene text.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

using ECommand = NullRenderer::ECommand;

class Batching : public ::testing::Test {
 protected:
  Batching() {
    engine_.CreateObject("Camera").AddComponent<Camera>();
    auto renderer = std::make_unique<NullRenderer>();
    // The raw pointer is taken before the move, which hands ownership to the render system. It
    // stays usable only while that system keeps this renderer.
    null_ = renderer.get();
    engine_.System<RenderSystem>().SetRenderer(std::move(renderer));
  }

  MeshRenderer& Add(EMesh mesh, std::string texture = "", Color color = Color(1)) {
    auto& r = engine_.CreateObject("Unit").AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.texture = std::move(texture);
    r.color = color;
    return r;
  }

  // Copies out just the mesh draws, so commands of other kinds do not affect the counts.
  std::vector<NullRenderer::Command> MeshCommands() {
    std::vector<NullRenderer::Command> out;
    for (auto& c : null_->Commands())
      if (c.kind == ECommand::Mesh) out.push_back(c);
    return out;
  }

  Engine engine_;
  NullRenderer* null_ = nullptr;
};

TEST_F(Batching, DrawCallsFollowMeshAndTextureNotUnitCount) {
  struct Case {
    int units;
  };
  for (Case c : {Case{10}, Case{500}}) {
    // Removes the units of the previous pass and the fixture's camera as well, so a camera has to
    // be added again.
    engine_.Clear();
    engine_.CreateObject("Camera").AddComponent<Camera>();
    for (int i = 0; i < c.units; ++i) {
      // Alpha stays at 1 because a blended capsule would need a batch of its own.
      Add(EMesh::Capsule, "", Color(0.1f * (i % 7), 0.5f, 0.2f, 1));  // colours differ per unit
      Add(EMesh::Sphere);
      Add(EMesh::Box, "ground");
    }
    engine_.Frame(1.0 / 60);
    const auto meshes = MeshCommands();
    // One draw for each pair of mesh and texture: 10 units give 30 instances and 500 give 1500,
    // both in three draws.
    ASSERT_EQ(meshes.size(), 3u) << c.units << " units";
    for (auto& m : meshes) EXPECT_EQ(m.instances, static_cast<uint32_t>(c.units));
    EXPECT_EQ(null_->LastStats().instances, static_cast<uint32_t>(3 * c.units));
  }
}

TEST_F(Batching, TexturesAndBlendingSplitBatchesAndBlendedComeLast) {
  // The blended box is added first, so its place at the end cannot come from the order of
  // creation.
  Add(EMesh::Box, "", Color(1, 1, 1, 0.5f));
  Add(EMesh::Box, "clouds");
  Add(EMesh::Box);
  Add(EMesh::Box, "ground");
  Add(EMesh::Box);
  engine_.Frame(1.0 / 60);
  const auto& frame = engine_.System<RenderSystem>().LastFrame();
  // The two plain opaque boxes share a batch; clouds, ground and the blended box take one each. A
  // texture of -1 means none.
  ASSERT_EQ(frame.batches.size(), 4u);
  EXPECT_EQ(frame.batches[0].texture, -1);
  EXPECT_EQ(frame.batches[0].instanceCount, 2u);
  EXPECT_FALSE(frame.batches[2].transparent);
  EXPECT_TRUE(frame.batches[3].transparent);
}

TEST_F(Batching, InactiveAndDisabledRenderersAreNotDrawn) {
  Add(EMesh::Box);
  Add(EMesh::Box).GameObject().SetActive(false);
  Add(EMesh::Box).SetEnabled(false);
  auto& parent = engine_.CreateObject("Off");
  parent.SetActive(false);
  // Active itself, but under an inactive parent, which must be enough to hide it. Only the first
  // box is left to draw.
  engine_.CreateObject("Child", &parent).AddComponent<MeshRenderer>();
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(null_->LastStats().instances, 1u);
}

TEST_F(Batching, InstanceCarriesWorldTransformColourAndTextureOffset) {
  auto& parent = engine_.CreateObject("Parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  auto& child = engine_.CreateObject("Cloud", &parent);
  child.GetTransform().SetLocalPosition({0, 5, 0});
  auto& r = child.AddComponent<MeshRenderer>();
  r.mesh = EMesh::Plane;
  r.texture = "clouds";
  r.color = {0.2f, 0.4f, 0.6f, 1};
  r.emission = {0.5f, 0, 0};
  r.textureOffset = {0.25f, 0.75f};
  engine_.Frame(1.0 / 60);
  const auto& frame = engine_.System<RenderSystem>().LastFrame();
  ASSERT_EQ(frame.instances.size(), 1u);
  const InstanceData& i = frame.instances[0];
  // The model matrix's last column holds the world position: the parent's 10 in x plus the child's
  // 5 in y.
  EXPECT_EQ(Vec3(i.model[3]), Vec3(10, 5, 0));
  EXPECT_EQ(i.color, r.color);
  EXPECT_EQ(Vec3(i.emission), r.emission);
  EXPECT_EQ(i.uvTransform, Vec4(1, 1, 0.25f, 0.75f));
  // A batch stores its texture as an index into the frame's list of names.
  EXPECT_EQ(frame.textures.at(frame.batches[0].texture), "clouds");
}

TEST_F(Batching, ActiveCamerasDrawInDepthOrder) {
  // The fixture's own camera would add a fourth view.
  engine_.Clear();
  for (float depth : {5.0f, -1.0f, 2.0f}) {
    auto& o = engine_.CreateObject("Camera");
    // The depth doubles as the x position, so a view's eye tells which camera it came from.
    o.GetTransform().SetLocalPosition({depth, 0, 0});
    o.AddComponent<Camera>().depth = depth;
  }
  auto& off = engine_.CreateObject("Off");
  // Depth 0 would sort between -1 and 2, so this camera would shift the later views if it were
  // drawn.
  off.AddComponent<Camera>().depth = 0;
  off.SetActive(false);
  engine_.Frame(1.0 / 60);
  const auto& views = engine_.System<RenderSystem>().LastFrame().views;
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0].eye.x, -1);
  EXPECT_EQ(views[1].eye.x, 2);
  EXPECT_EQ(views[2].eye.x, 5);
}

TEST(MeshRendererFields, LoadFromSceneAndRefuseUnknownMesh) {
  auto objects = SceneLoader::LoadText(R"({"objects": [{"id": "a", "components": [
      {"type": "MeshRenderer", "mesh": "capsule", "texture": "clouds", "textureOffset": [0.5, 0.25],
       "emission": [1, 0, 0]}]}]})",
                                       "inline");
  auto* r = objects.at(0)->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh, EMesh::Capsule);
  EXPECT_EQ(r->textureOffset, Vec2(0.5f, 0.25f));
  EXPECT_EQ(r->emission, Vec3(1, 0, 0));
  // An unknown mesh name must stop the load with a SceneError, not fall back to some default
  // shape.
  EXPECT_THROW(SceneLoader::LoadText(
                   R"({"objects": [{"id": "a", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}]})", "inline"),
               SceneError);
}

}  // namespace
}  // namespace engine
