// Whether a component counts as active follows every change of its
// object's ancestors at once, though the answer is kept between changes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Counts physics steps, which shows whether the engine really runs the component, apart from what
// it says of itself.
class Counter : public Component {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

struct Tree {
  // Must stay the first member: the references below are initialised from it in declaration order.
  Engine engine;
  SceneObject& root = engine.CreateObject("root");
  SceneObject& mid = engine.CreateObject("mid", &root);
  SceneObject& leaf = engine.CreateObject("leaf", &mid);
  SceneObject& off = engine.CreateObject("off");
  Counter& counter = leaf.AddComponent<Counter>();
  Tree() { off.SetActive(false); }
};

struct Change {
  const char* what;
  std::function<void(Tree&)> apply;
  bool active;
};

TEST(ActiveInHierarchy, AComponentFollowsEachChangeOfItsAncestors) {
  // The changes build on each other, each starting from the tree the one before left behind, so
  // their order matters. Switching `off` on makes the counter active only because mid was moved
  // under it just before.
  const Change changes[] = {
      {"root switched off", [](Tree& t) { t.root.SetActive(false); }, false},
      {"root switched on", [](Tree& t) { t.root.SetActive(true); }, true},
      {"mid moved under an inactive object", [](Tree& t) { t.mid.SetParent(&t.off, true); }, false},
      {"that object switched on", [](Tree& t) { t.off.SetActive(true); }, true},
      {"and off again", [](Tree& t) { t.off.SetActive(false); }, false},
      {"mid taken out to the top", [](Tree& t) { t.mid.SetParent(nullptr, false); }, true},
      {"leaf moved under the inactive object", [](Tree& t) { t.leaf.SetParent(&t.off, false); }, false},
      {"leaf back under mid", [](Tree& t) { t.leaf.SetParent(&t.mid, true); }, true},
      {"the component disabled", [](Tree& t) { t.counter.SetEnabled(false); }, false},
  };
  Tree t;
  t.engine.Frame(1.0 / 50);  // starts it; every step asks whether it is active
  for (const Change& c : changes) {
    c.apply(t);
    // Asked before any frame runs, so a kept answer has to be renewed by the change itself.
    EXPECT_EQ(t.counter.IsActiveAndEnabled(), c.active) << c.what;
    const int before = t.counter.steps;
    // Long enough for at least one physics step, without which the active cases would see no new
    // count.
    t.engine.Frame(1.0 / 50);
    EXPECT_EQ(t.counter.steps > before, c.active) << "physics step after: " << c.what;
  }
}

}  // namespace
