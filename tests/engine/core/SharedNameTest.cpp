// A clone shares its original's names rather than copying them: whatever is
// renamed or destroyed on one side afterwards, the other keeps its names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The names of a tree, each before its children.
std::string NamesOf(const SceneObject& o) {
  std::string out = o.Name();
  for (size_t i = 0; i < o.ChildCount(); ++i) out += " " + NamesOf(*o.GetChild(i));
  return "[" + out + "]";
}

}  // namespace

TEST(SharedName, RenamingOrDestroyingOneSideLeavesTheOthersNames) {
  constexpr const char* kTree = "[unit [a bone name longer than a short string [tip]] [b]]";
  struct Case {
    const char* what;
    std::function<void(Engine&, SceneObject& tpl, SceneObject& copy)> apply;
    const char* tplAfter;   // none: the template is gone
    const char* copyAfter;  // none: the clone is gone
  };
  const auto bone = [](SceneObject& root) -> SceneObject& { return *root.GetChild(0); };
  const Case cases[] = {
      {"nothing", [](Engine&, SceneObject&, SceneObject&) {}, kTree, kTree},
      {"rename the template's bone",
       [&](Engine&, SceneObject& tpl, SceneObject&) { bone(tpl).SetName("another name longer than a short one"); },
       "[unit [another name longer than a short one [tip]] [b]]", kTree},
      {"rename the clone's bone",
       [&](Engine&, SceneObject&, SceneObject& copy) { bone(copy).SetName("x"); }, kTree,
       "[unit [x [tip]] [b]]"},
      {"rename the clone's bone after itself",
       [&](Engine&, SceneObject&, SceneObject& copy) { bone(copy).SetName(bone(copy).Name() + "!"); }, kTree,
       "[unit [a bone name longer than a short string! [tip]] [b]]"},
      {"rename a short name on both",
       [](Engine&, SceneObject& tpl, SceneObject& copy) {
         tpl.GetChild(1)->SetName("c");
         copy.GetChild(1)->SetName("d");
       },
       "[unit [a bone name longer than a short string [tip]] [c]]", "[unit [a bone name longer than a short string [tip]] [d]]"},
      {"destroy the template",
       [](Engine& e, SceneObject& tpl, SceneObject&) {
         e.Destroy(&tpl);
         e.Frame(0.02);
       },
       nullptr, kTree},
      {"destroy the clone",
       [](Engine& e, SceneObject&, SceneObject& copy) {
         e.Destroy(&copy);
         e.Frame(0.02);
       },
       kTree, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    SceneObject& tpl = e.CreateObject("unit");
    SceneObject& longName = e.CreateObject("a bone name longer than a short string", &tpl);
    e.CreateObject("tip", &longName);
    e.CreateObject("b", &tpl);
    SceneObject& copy = e.Instantiate(tpl);
    const Ref<SceneObject> tplRef = &tpl, copyRef = &copy;
    // A clone of the clone shares the same names, and sees none of the changes.
    const SceneObject& second = e.Instantiate(copy);
    ASSERT_EQ(NamesOf(copy), kTree);
    c.apply(e, tpl, copy);
    EXPECT_EQ(tplRef ? NamesOf(*tplRef) : "gone", c.tplAfter ? c.tplAfter : "gone");
    EXPECT_EQ(copyRef ? NamesOf(*copyRef) : "gone", c.copyAfter ? c.copyAfter : "gone");
    EXPECT_EQ(NamesOf(second), kTree);
  }
}
