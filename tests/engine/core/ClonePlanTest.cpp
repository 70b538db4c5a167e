// A template's shape is planned once and kept between its clones: whatever
// is done to the template after a clone, the next clone is the template as
// it is then.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

class Knot : public Component {
 public:
  int number = 0;
  Ref<SceneObject> to;
  Ref<Knot> peer;
  static void Describe(TypeBuilder<Knot>& t) { t.Field("number", &Knot::number).Field("to", &Knot::to).Field("peer", &Knot::peer); }
};

class Tag : public Component {
 public:
  std::string text;
  static void Describe(TypeBuilder<Tag>& t) { t.Field("text", &Tag::text); }
};

// Where an object lies from the root ("" for the root, "1/0" for the first
// child of its second child), or its name with a mark when outside.
std::string PathOf(const SceneObject* o, const SceneObject& root) {
  if (!o) return "none";
  std::string path;
  for (const SceneObject* at = o; at != &root; at = at->Parent()) {
    if (!at->Parent()) return "outside " + o->Name();
    size_t i = 0;
    while (at->Parent()->GetChild(i) != at) ++i;
    path = std::to_string(i) + (path.empty() ? "" : "/") + path;
  }
  return path;
}

// All a clone must copy, with references told by where they point.
std::string Describe(const SceneObject& o, const SceneObject& root) {
  const Transform& t = o.GetTransform();
  std::string out = "[" + o.Name() + (o.ActiveSelf() ? "" : " off") + " " + std::to_string(t.LocalPosition().x);
  if (&o != &root) out += " " + std::to_string(t.LocalScale().y);
  for (auto& c : o.Components()) {
    out += " " + c->Type()->name + (c->Enabled() ? "" : " disabled");
    if (auto* k = dynamic_cast<const Knot*>(c.get()))
      out += "(" + std::to_string(k->number) + " " + PathOf(k->to.Get(), root) + " " +
             PathOf(k->peer ? &k->peer->GameObject() : nullptr, root) + ")";
    if (auto* g = dynamic_cast<const Tag*>(c.get())) out += "(" + g->text + ")";
  }
  for (size_t i = 0; i < o.ChildCount(); ++i) out += " " + Describe(*o.GetChild(i), root);
  return out + "]";
}

}  // namespace

TEST(ClonePlan, EveryEditOfTheTemplateReachesTheNextClone) {
  RegisterTestType<Knot>("Knot");
  RegisterTestType<Tag>("Tag");
  struct Edit {
    const char* what;
    std::function<void(Engine&, SceneObject& tpl, SceneObject& outside)> apply;
  };
  const auto part = [](SceneObject& tpl, size_t i) -> SceneObject& { return *tpl.GetChild(i); };
  const Edit edits[] = {
      {"nothing", [](Engine&, SceneObject&, SceneObject&) {}},
      {"add a child", [&](Engine& e, SceneObject& tpl, SceneObject&) { e.CreateObject("new", &part(tpl, 1)); }},
      {"add a child to the root", [](Engine& e, SceneObject& tpl, SceneObject&) { e.CreateObject("new", &tpl); }},
      {"take a child out", [&](Engine&, SceneObject& tpl, SceneObject&) { part(tpl, 0).SetParent(nullptr); }},
      {"move a child within", [&](Engine&, SceneObject& tpl, SceneObject&) { part(tpl, 2).SetParent(&part(tpl, 0)); }},
      {"reorder children",
       [&](Engine&, SceneObject& tpl, SceneObject&) {
         SceneObject& first = part(tpl, 0);
         first.SetParent(&part(tpl, 2));
         first.SetParent(&tpl);
       }},
      {"bring one in", [](Engine&, SceneObject& tpl, SceneObject& outside) { outside.SetParent(&tpl); }},
      {"destroy a child",
       [&](Engine& e, SceneObject& tpl, SceneObject&) {
         e.Destroy(&part(tpl, 1));
         e.Frame(0.02);
       }},
      {"destroy a grandchild",
       [&](Engine& e, SceneObject& tpl, SceneObject&) {
         e.Destroy(part(tpl, 1).GetChild(0));
         e.Frame(0.02);
       }},
      {"add a component", [&](Engine&, SceneObject& tpl, SceneObject&) { part(tpl, 2).AddComponent<Tag>().text = "t"; }},
      {"add a component to the root", [](Engine&, SceneObject& tpl, SceneObject&) { tpl.AddComponent<Knot>().number = 9; }},
      {"rename", [&](Engine&, SceneObject& tpl, SceneObject&) { part(tpl, 1).SetName("renamed"); }},
      {"change a field", [](Engine&, SceneObject& tpl, SceneObject&) { tpl.GetComponent<Knot>()->number = 42; }},
      {"change a text", [&](Engine&, SceneObject& tpl, SceneObject&) { part(tpl, 0).GetComponent<Tag>()->text = "longer than a short string"; }},
      {"retarget a reference",
       [&](Engine&, SceneObject& tpl, SceneObject&) { tpl.GetComponent<Knot>()->to = part(tpl, 1).GetChild(0); }},
      {"point a reference outside", [](Engine&, SceneObject& tpl, SceneObject& outside) { tpl.GetComponent<Knot>()->to = &outside; }},
      {"retarget a component reference",
       [&](Engine&, SceneObject& tpl, SceneObject&) { tpl.GetComponent<Knot>()->peer = tpl.GetComponent<Knot>(); }},
      {"switch a part off", [&](Engine&, SceneObject& tpl, SceneObject&) { part(tpl, 2).SetActive(false); }},
      {"disable a component", [&](Engine&, SceneObject& tpl, SceneObject&) { part(tpl, 2).GetComponent<Knot>()->SetEnabled(false); }},
      {"move and scale a part",
       [&](Engine&, SceneObject& tpl, SceneObject&) {
         part(tpl, 1).GetTransform().SetLocalPosition({4, 0, 0});
         part(tpl, 1).GetTransform().SetLocalScale({1, 3, 1});
       }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    Engine e;
    SceneObject& outside = e.CreateObject("outside");
    SceneObject& tpl = e.CreateObject("unit");
    SceneObject& a = e.CreateObject("a", &tpl);
    SceneObject& b = e.CreateObject("b", &tpl);
    SceneObject& c = e.CreateObject("c", &tpl);
    SceneObject& b0 = e.CreateObject("b0", &b);
    e.CreateObject("b00", &b0);
    a.AddComponent<Tag>().text = "a";
    auto& root = tpl.AddComponent<Knot>();
    root.number = 1;
    root.to = &b;
    auto& far = c.AddComponent<Knot>();
    far.to = &outside;
    far.peer = &root;
    root.peer = &far;
    const std::string before = Describe(tpl, tpl);
    for (int i = 0; i < 2; ++i) {  // the plan is made, then used
      const SceneObject& copy = e.Instantiate(tpl);
      ASSERT_EQ(Describe(copy, copy), before);
    }
    edit.apply(e, tpl, outside);
    const std::string after = Describe(tpl, tpl);
    EXPECT_EQ(after == before, std::string(edit.what) == "nothing");
    for (int i = 0; i < 2; ++i) {
      const SceneObject& copy = e.Instantiate(tpl);
      EXPECT_EQ(Describe(copy, copy), after);
    }
  }
}

TEST(ClonePlan, ATemplateMadeWhereAnotherWasClonesAsItself) {
  // A plan is kept by the template's address; a new template at the
  // address of one destroyed must not take its plan.
  RegisterTestType<Knot>("Knot");
  Engine e;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    SceneObject& tpl = e.CreateObject("unit" + std::to_string(round));
    for (int i = 0; i <= round % 3; ++i) e.CreateObject("part", &tpl).AddComponent<Knot>().number = round;
    const std::string want = Describe(tpl, tpl);
    for (int i = 0; i < 2; ++i) {
      SceneObject& copy = e.Instantiate(tpl);
      EXPECT_EQ(Describe(copy, copy), want);
      e.Destroy(&copy);
    }
    e.Destroy(&tpl);
    e.Frame(0.02);
  }
}
