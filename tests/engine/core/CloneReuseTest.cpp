// A destroyed clone lends its memory to the next clone of its original: the
// clone made in it must be one that a fresh Instantiate would have made, and
// nothing that pointed at the old one may find the new one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

std::vector<std::string> events;

class Probe : public Component {
 public:
  int number = 0;
  std::string label;
  Ref<SceneObject> inner;
  Ref<SceneObject> outer;
  Ref<Probe> peer;
  int starts = 0;  // no field: what a clone has of it, it has from its own life
  void Start() override {
    ++starts;
    events.push_back("start " + label);
  }
  void OnDestroy() override { events.push_back("destroy " + label); }
  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("number", &Probe::number)
        .Field("label", &Probe::label)
        .Field("inner", &Probe::inner)
        .Field("outer", &Probe::outer)
        .Field("peer", &Probe::peer);
  }
};

// Everything a clone shows of itself, down its tree.
std::string Dump(const SceneObject& o) {
  const Transform& t = o.GetTransform();
  std::string out = o.Name() + (o.ActiveSelf() ? "" : " inactive") + (o.IsDestroying() ? " destroying" : "");
  for (const Vec3& v : {t.LocalPosition(), t.LocalScale(), t.Position()})
    out += " (" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
  const Quat q = t.LocalRotation();
  out += " [" + std::to_string(q.w) + "," + std::to_string(q.x) + "," + std::to_string(q.y) + "," + std::to_string(q.z) + "]";
  out += t.Watcher() ? " watched" : "";
  for (auto& c : o.Components()) {
    out += "\n  " + c->Type()->name + (c->Enabled() ? "" : " disabled") + (c->IsAlive() ? "" : " dead");
    for (auto& f : c->Type()->fields) out += " " + f.name + "=" + f.write(*c).dump();
    if (auto* p = dynamic_cast<const Probe*>(c.get())) out += " starts=" + std::to_string(p->starts);
  }
  out += "\n{";
  for (const SceneObject* child : o.Children()) out += Dump(*child) + "\n";
  return out + "}";
}

struct Unit {
  SceneObject* world;
  SceneObject* original;
};

// A unit of three levels, an inactive part and a disabled component, with
// references inside and outside.
Unit MakeUnit(Engine& e) {
  RegisterTestType<Probe>("Probe");
  SceneObject& world = e.CreateObject("world");
  SceneObject& templates = e.CreateObject("templates");
  templates.SetActive(false);
  SceneObject& unit = e.CreateObject("unit", &templates);
  SceneObject& arm = e.CreateObject("arm", &unit);
  SceneObject& hand = e.CreateObject("hand", &arm);
  e.CreateObject("shield", &unit).SetActive(false);
  unit.GetTransform().SetPosition({1, 2, 3});
  arm.GetTransform().SetLocalPosition({0, 1, 0});
  arm.GetTransform().SetLocalEulerAngles({0, 90, 0});
  hand.GetTransform().SetLocalScale({2, 2, 2});
  auto& head = unit.AddComponent<Probe>();
  auto& grip = hand.AddComponent<Probe>();
  head.number = 7;
  head.label = "head";
  head.inner = &hand;
  head.outer = &world;
  head.peer = &grip;
  grip.label = "grip";
  grip.SetEnabled(false);
  arm.AddComponent<Probe>().label = "arm";
  return {&world, &unit};
}

SceneObject& Clone(Engine& e, const SceneObject& original) {
  SceneObject& c = e.Instantiate(original);
  c.SetActive(true);
  return c;
}

// A clone that has played: moved, renamed, its fields and own state changed.
void Play(Engine& e, SceneObject& clone) {
  e.Frame(0.02);
  clone.SetName("played");
  clone.GetTransform().SetPosition({50, 0, 50});
  clone.GetChild(0)->GetTransform().SetLocalPosition({3, 3, 3});
  clone.GetChild(0)->SetActive(false);
  auto* head = clone.GetComponent<Probe>();
  head->number = 99;
  head->outer = nullptr;
  head->peer = head;
  head->SetEnabled(false);
  head->starts = 5;
}

}  // namespace

TEST(CloneReuse, AClonePlayedAndDestroyedGivesItsPlaceToOneMadeAsAFreshOne) {
  Engine e;
  const Unit u = MakeUnit(e);
  SceneObject& first = Clone(e, *u.original);
  Play(e, first);
  const Ref<SceneObject> oldRoot = &first;
  const Ref<SceneObject> oldHand = first.GetChild(0)->GetChild(0);
  const Ref<Probe> oldHead = first.GetComponent<Probe>();
  const SceneObject* place = &first;
  e.Destroy(&first);
  e.Frame(0.02);
  events.clear();

  SceneObject& reused = Clone(e, *u.original);
  SceneObject& fresh = Clone(e, *u.original);
  EXPECT_EQ(&reused, place);  // made in the memory of the one destroyed
  EXPECT_FALSE(oldRoot);
  EXPECT_FALSE(oldHand);
  EXPECT_FALSE(oldHead);
  EXPECT_EQ(Dump(reused), Dump(fresh));
  const auto* head = reused.GetComponent<Probe>();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->inner.Get(), reused.GetChild(0)->GetChild(0));
  EXPECT_EQ(head->peer.Get(), reused.GetChild(0)->GetChild(0)->GetComponent<Probe>());
  EXPECT_EQ(head->outer.Get(), u.world);
  EXPECT_EQ(reused.Parent(), nullptr);
  EXPECT_EQ(reused.GetTransform().Position(), Vec3(1, 2, 3));

  // Both start once, in the order made, and go in that order.
  e.Frame(0.02);
  EXPECT_EQ(Dump(reused), Dump(fresh));
  e.Destroy(&fresh);
  e.Destroy(&reused);
  e.Frame(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"start head", "start arm", "start head", "start arm", "destroy head",
                                              "destroy arm", "destroy head", "destroy arm"}));
  EXPECT_EQ(e.FindComponents<Probe>(true).size(), 3u);  // the original's
}

TEST(CloneReuse, AChangedCloneOrOriginalStillGivesCloneAsFreshOnes) {
  // Each change makes what is kept differ from the original, or the original
  // from what was kept: what follows is still made as a fresh clone.
  const std::vector<std::pair<const char*, std::function<void(Engine&, const Unit&, SceneObject&)>>> changes = {
      {"a component added to a part", [](Engine&, const Unit&, SceneObject& c) { c.GetChild(0)->AddComponent<Probe>(); }},
      {"an object made under it", [](Engine& e, const Unit&, SceneObject& c) { e.CreateObject("extra", c.GetChild(0)); }},
      {"a part taken out", [](Engine&, const Unit&, SceneObject& c) { c.GetChild(0)->SetParent(nullptr); }},
      {"a part destroyed before",
       [](Engine& e, const Unit&, SceneObject& c) {
         e.Destroy(c.GetChild(0));
         e.Frame(0.02);
       }},
      {"inside a larger tree", [](Engine&, const Unit& u, SceneObject& c) { c.SetParent(u.world); }},
      {"the original given a part", [](Engine& e, const Unit& u, SceneObject&) { e.CreateObject("extra", u.original); }},
      {"the original given a component",
       [](Engine&, const Unit& u, SceneObject&) { u.original->GetChild(1)->AddComponent<Probe>().label = "new"; }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Engine e;
    const Unit u = MakeUnit(e);
    SceneObject& first = Clone(e, *u.original);
    SceneObject& second = Clone(e, *u.original);
    Play(e, first);
    change(e, u, first);
    e.Destroy(&first);
    e.Destroy(&second);
    if (std::string(what) == "inside a larger tree") e.Destroy(u.world);
    e.Frame(0.02);
    SceneObject& next = Clone(e, *u.original);
    SceneObject& after = Clone(e, *u.original);
    SceneObject& fresh = Clone(e, *u.original);
    EXPECT_EQ(Dump(next), Dump(fresh));
    EXPECT_EQ(Dump(after), Dump(fresh));
    for (SceneObject* o : e.RootObjects()) {
      if (o->Name() == "arm") {
        EXPECT_EQ(o->ChildCount(), 1u);  // a part taken out stays whole
      }
    }
  }
}
