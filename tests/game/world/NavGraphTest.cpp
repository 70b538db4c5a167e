// The autopilot's way over a room's waypoints.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "game/world/NavGraph.h"
#include "game/world/NavPoint.h"

namespace hammerhold {
namespace {

using engine::Vec3;

// Builds small waypoint graphs in a bare engine and checks which positions FindPath returns.
// Points must be created before they are linked, since linking looks both up by name, and a frame
// is run before a search over them.
class Waypoints : public ::testing::Test {
 protected:
  NavPoint& Point(const std::string& name, float x, float z) {
    engine::SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(Vec3(x, 0, z));
    return *(points[name] = &o.AddComponent<NavPoint>());
  }
  void Link(const std::string& a, const std::string& b) {
    points[a]->links.push_back(&points[b]->GameObject());
    points[b]->links.push_back(&points[a]->GameObject());
  }
  void Frame() { engine.Frame(1.0 / 60); }

  engine::Engine engine;
  std::map<std::string, NavPoint*> points;
};

// A square room with a pillar in the middle: a-b-c round one side, a-d-c
// round the other, the way round d shorter.
TEST_F(Waypoints, ShortestChainFromTheNearestPointToTheGoal) {
  Point("a", 0, 0), Point("b", 0, 20), Point("c", 10, 10), Point("d", 8, 0);
  Link("a", "b"), Link("b", "c"), Link("a", "d"), Link("d", "c");
  Frame();
  // The start lies nearest a and the goal nearest c. By d the chain is 8 + 10.2 = 18.2 long, by b
  // it is 20 + 14.1 = 34.1.
  const auto path = FindPath(engine, Vec3(-1, 0, -1), Vec3(11, 0, 12));
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path[0], Vec3(0, 0, 0));
  EXPECT_EQ(path[1], Vec3(8, 0, 0));
  EXPECT_EQ(path[2], Vec3(10, 0, 10));
  EXPECT_EQ(path[3], Vec3(11, 0, 12));
}

TEST_F(Waypoints, PointsOfInactiveRoomsAreLeftOut) {
  Point("a", 0, 0), Point("b", 0, 20), Point("c", 10, 10), Point("d", 8, 0);
  Link("a", "b"), Link("b", "c"), Link("a", "d"), Link("d", "c");
  points["d"]->GameObject().SetActive(false);
  Frame();
  const auto path = FindPath(engine, Vec3(-1, 0, -1), Vec3(11, 0, 12));
  ASSERT_EQ(path.size(), 4u);
  // Both ways round give four entries, so the size alone would not show that d was avoided; the
  // second entry does.
  EXPECT_EQ(path[1], Vec3(0, 0, 20));
}

TEST_F(Waypoints, WithoutWaypointsOrAChainTheGoalAlone) {
  // This search comes before any point exists and before the first frame.
  EXPECT_EQ(FindPath(engine, Vec3(0), Vec3(5, 0, 5)), std::vector<Vec3>{Vec3(5, 0, 5)});
  Point("a", 0, 0), Point("b", 30, 30);  // not linked
  Frame();
  EXPECT_EQ(FindPath(engine, Vec3(0), Vec3(31, 0, 31)), std::vector<Vec3>{Vec3(31, 0, 31)});
}

}  // namespace
}  // namespace hammerhold
