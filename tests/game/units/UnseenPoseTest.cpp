// Units no camera sees pose their limbs less often; what carries a hit volume
// is posed every frame, so the fight goes exactly as with every unit seen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "Battlefield.h"

namespace hammerhold {
namespace {

// Two fights far apart, three orcs against three soldiers each: the west one
// at x -40, the east one at x 40.
std::vector<engine::Ref<engine::SceneObject>> Deploy(Battlefield& field) {
  std::vector<engine::Ref<engine::SceneObject>> units;
  for (float centre : {-40.0f, 40.0f})
    for (int i = 0; i < 3; ++i) {
      units.push_back(&field.Spawn("orcInfantry", centre + i * 2.0f - 2, 4, 180));
      units.push_back(&field.Spawn("elfLightInfantry", centre + i * 2.0f - 2, -4));
    }
  return units;
}

float Energy(const engine::SceneObject& unit) {
  if (auto* orc = unit.GetComponent<EnemyWarrior>()) return orc->energy;
  return unit.GetComponent<IPlayer>()->energy;
}

const engine::Transform& Part(const engine::SceneObject& unit, const char* path) {
  return unit.FindChild(path)->GetTransform();
}

TEST(UnseenPose, HitsLandAsWhenEverythingIsSeen) {
  // Without a camera everything counts as seen. The other field's camera
  // looks north at the west fight alone.
  Battlefield seen, watched;
  const std::vector<engine::Ref<engine::SceneObject>> a = Deploy(seen), b = Deploy(watched);
  engine::SceneObject& eye = watched.engine.CreateObject("eye");
  eye.GetTransform().SetPosition(engine::Vec3(-40, 3, -30));
  eye.AddComponent<engine::Camera>().fieldOfView = 30;

  int eastLimbsBehind = 0;
  for (int frame = 0; frame < 900; ++frame) {
    seen.Step();
    watched.Step();
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(!a[i], !b[i]) << "unit " << i << " at frame " << frame;
      if (!a[i]) continue;  // fallen and gone
      const engine::SceneObject &x = *a[i], &y = *b[i];
      ASSERT_EQ(Energy(x), Energy(y)) << "unit " << i << " at frame " << frame;
      ASSERT_EQ(x.GetTransform().Position(), y.GetTransform().Position()) << "unit " << i << " at frame " << frame;
      ASSERT_EQ(Part(x, "Model/ArmR/Weapon").Position(), Part(y, "Model/ArmR/Weapon").Position())
          << "unit " << i << " at frame " << frame;
      const bool same = Part(x, "Model/LegL").LocalRotation() == Part(y, "Model/LegL").LocalRotation();
      if (i < a.size() / 2)
        ASSERT_TRUE(same) << "unit " << i << " in view, at frame " << frame;
      else
        eastLimbsBehind += !same;
    }
  }
  EXPECT_GT(eastLimbsBehind, 0) << "the fight out of view was posed in full every frame";
  int hurt = 0;
  for (const auto& unit : a) hurt += !unit || Energy(*unit) < 100;
  EXPECT_GE(hurt, 4) << "too little fighting to tell";
}

}  // namespace
}  // namespace hammerhold
