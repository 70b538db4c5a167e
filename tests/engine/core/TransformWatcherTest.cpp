// A transform keeps its watcher alive for as long as it is set, and no longer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Counter : TransformWatcher {
  int moves = 0;
  void TransformMoved(Transform&) override { ++moves; }
};

}  // namespace

TEST(TransformWatcher, IsHeldWhileSetAndLetGoWhenReplacedClearedOrEnded) {
  struct Case {
    const char* what;
    // Given the transform and the watcher first set; returns the one that
    // should be set after.
    std::function<std::shared_ptr<Counter>(Engine&, SceneObject&, std::shared_ptr<Counter>)> apply;
    bool firstLives;
  };
  const Case cases[] = {
      {"nothing", [](Engine&, SceneObject&, std::shared_ptr<Counter> first) { return first; }, true},
      {"set again",
       [](Engine&, SceneObject& o, std::shared_ptr<Counter> first) {
         o.GetTransform().SetWatcher(first);
         return first;
       },
       true},
      {"replaced",
       [](Engine&, SceneObject& o, std::shared_ptr<Counter>) {
         auto next = std::make_shared<Counter>();
         o.GetTransform().SetWatcher(next);
         return next;
       },
       false},
      {"cleared",
       [](Engine&, SceneObject& o, std::shared_ptr<Counter>) {
         o.GetTransform().SetWatcher(nullptr);
         return std::shared_ptr<Counter>();
       },
       false},
      {"cleared and set anew",
       [](Engine&, SceneObject& o, std::shared_ptr<Counter>) {
         o.GetTransform().SetWatcher(nullptr);
         auto next = std::make_shared<Counter>();
         o.GetTransform().SetWatcher(next);
         return next;
       },
       false},
      {"object destroyed",
       [](Engine& e, SceneObject& o, std::shared_ptr<Counter>) {
         e.Destroy(&o);
         e.Frame(0.02);
         return std::shared_ptr<Counter>();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    SceneObject& o = e.CreateObject("watched");
    const Ref<SceneObject> ref = &o;
    auto first = std::make_shared<Counter>();
    const std::weak_ptr<Counter> firstSeen = first;
    o.GetTransform().SetWatcher(first);
    std::shared_ptr<Counter> now = c.apply(e, o, std::move(first));
    const std::weak_ptr<Counter> nowSeen = now;
    Counter* expected = now.get();
    now.reset();
    EXPECT_EQ(!firstSeen.expired(), c.firstLives);
    if (!ref) {
      EXPECT_TRUE(nowSeen.expired());
      continue;
    }
    EXPECT_EQ(o.GetTransform().Watcher(), expected);
    EXPECT_EQ(nowSeen.expired(), expected == nullptr);
    o.GetTransform().SetLocalPosition({1, 0, 0});
    if (expected) {
      EXPECT_EQ(expected->moves, 1);
    }
  }
}
