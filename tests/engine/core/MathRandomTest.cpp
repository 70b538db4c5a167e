/*
 * Checks seeded random draws, the left-handed rotation convention and the transform arithmetic
 * that rests on it. Draws from equal seeds are compared exactly, while rotated vectors get a small
 * tolerance because rounding creeps into them. The tests share no state: each makes its own
 * generator or its own Engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Random, FloatRangeIncludesBothEndsAndStaysInside) {
  Random r(42);
  for (int i = 0; i < 100000; ++i) {
    const float v = r.Range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
  }
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, IntRangeExcludesTheUpperEndAndReachesEveryOther) {
  Random r(7);
  int seen[5] = {};
  for (int i = 0; i < 10000; ++i) {
    const int v = r.Range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    ++seen[v];
  }
  // Five values share 10000 draws, about 2000 each, so the bound of 1000 leaves wide room for
  // chance.
  for (int s : seen) EXPECT_GT(s, 1000);
  // With equal ends no value lies below the upper one, and the lower end comes back.
  EXPECT_EQ(r.Range(3, 3), 3);
}

TEST(Random, SameSeedSameDraws) {
  Random a(99), b(99);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
}

TEST(Math, LookRotationFacesTheDirectionLeftHanded) {
  EXPECT_NEAR(glm::length(LookRotation({1, 0, 0}) * kForward - Vec3(1, 0, 0)), 0, 1e-5);
  // This line settles the handedness: with +X ahead, the right side is -Z.
  EXPECT_NEAR(glm::length(LookRotation({1, 0, 0}) * kRight - Vec3(0, 0, -1)), 0, 1e-5);
  EXPECT_NEAR(glm::length(Euler({0, 90, 0}) * kForward - Vec3(1, 0, 0)), 0, 1e-5);
}

TEST(Math, ZeroLookDirectionLeavesTheRotationUnchanged) {
  Engine e;
  Transform& t = e.CreateObject("o").GetTransform();
  t.SetEulerAngles({0, 45, 0});
  const Quat before = t.Rotation();
  t.LookAlong({0, 0, 0});
  EXPECT_EQ(t.Rotation(), before);
}

TEST(Math, AllZeroStoredQuaternionIsIdentity) {
  EXPECT_EQ(QuatFromStored(0, 0, 0, 0), Identity());
  // 0.7071068 is both sine and cosine of 45 degrees, so this is a quarter turn about Y with the
  // scalar part last.
  const Quat q = QuatFromStored(0, 0.7071068f, 0, 0.7071068f);
  EXPECT_NEAR(glm::length(q * kForward - Vec3(1, 0, 0)), 0, 1e-5);
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
  Engine e;
  SceneObject& a = e.CreateObject("a");
  SceneObject& b = e.CreateObject("b");
  a.GetTransform().SetPosition({5, 0, 0});
  a.GetTransform().SetEulerAngles({0, 90, 0});
  a.GetTransform().SetLocalScale({2, 2, 2});
  b.GetTransform().SetPosition({1, 2, 3});
  b.GetTransform().SetEulerAngles({0, 30, 0});
  b.SetParent(&a);
  EXPECT_NEAR(glm::length(b.GetTransform().Position() - Vec3(1, 2, 3)), 0, 1e-4);
  EXPECT_NEAR(glm::length(b.GetTransform().Forward() - Euler({0, 30, 0}) * kForward), 0, 1e-4);
  // The parent's scale of 2 has to be cancelled by a local scale of 0.5.
  EXPECT_NEAR(glm::length(b.GetTransform().LossyScale() - Vec3(1)), 0, 1e-4);
  a.GetTransform().SetPosition({6, 0, 0});  // children follow
  EXPECT_NEAR(glm::length(b.GetTransform().Position() - Vec3(2, 2, 3)), 0, 1e-4);
}
