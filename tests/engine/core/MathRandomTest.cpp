#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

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

// Setting a rotation keeps exactly what normalize gives, bit for bit, also
// where it skips normalize: unit quaternions made every way the game makes
// them, and ones off unit length, tiny, huge, signed zeros and subnormals.
TEST(Transform, SetLocalRotationStoresWhatNormalizeGives) {
  Engine e;
  Transform& t = e.CreateObject("o").GetTransform();
  std::vector<Quat> cases = {Identity(), Quat(-1, 0, 0, 0), Quat(1, -0.0f, 0, -0.0f), Quat(0, 0, 0, 0),
                             Quat(1, 1e-40f, 0, 0), Quat(1, 1e-4f, 0, 0), Quat(1, 3e-4f, 2e-4f, 0),
                             Quat(0.5f, 0.5f, 0.5f, 0.5f), Quat(0, 0.7071068f, 0, 0.7071068f), Quat(2, 0, 0, 0),
                             Quat(1e-30f, 0, 0, 0), Quat(1e20f, 1e20f, 0, 0), Quat(0.6f, 0.8f, 0, 0)};
  Random r(5);
  for (int i = 0; i < 20000; ++i) {
    const Quat raw(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
    const Quat unit = glm::normalize(raw);
    cases.push_back(raw);
    cases.push_back(unit);
    cases.push_back(glm::normalize(unit));
    cases.push_back(unit * glm::normalize(Quat(r.Range(-1.0f, 1.0f), 0, r.Range(-1.0f, 1.0f), 0)));
    cases.push_back(Euler({r.Range(-180.0f, 180.0f), r.Range(-180.0f, 180.0f), r.Range(-180.0f, 180.0f)}));
    cases.push_back(LookRotation({r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)}));
    cases.push_back(Quat(unit.w, std::nextafter(unit.x, 2.0f), unit.y, unit.z));
  }
  int unitLength = 0, other = 0;
  for (const Quat& q : cases) {
    t.SetLocalRotation(q);
    const Quat want = glm::normalize(q);
    const Quat got = t.LocalRotation();
    ASSERT_EQ(std::memcmp(&got, &want, sizeof want), 0) << q.w << " " << q.x << " " << q.y << " " << q.z;
    ++(glm::dot(q, q) == 1.0f ? unitLength : other);
  }
  // Both ways are taken often.
  EXPECT_GT(unitLength, 20000);
  EXPECT_GT(other, 20000);
}
