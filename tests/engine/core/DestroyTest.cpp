#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

std::vector<std::string> events;

class Ticker final : public Component {
 public:
  void Update() override { events.push_back(GameObject().Name() + ".U"); }
  void OnDestroy() override { events.push_back(GameObject().Name() + ".D"); }
  static void Describe(TypeBuilder<Ticker>&) {}
};

class Still final : public Component {
 public:
  static void Describe(TypeBuilder<Still>&) {}
};

// At its end, hangs another object under its own, which then goes with it.
class Hanger final : public Component {
 public:
  Ref<SceneObject> moved;
  void OnDestroy() override {
    if (moved) moved->SetParent(&GameObject());
  }
};

// Five clones of a unit (root, arm, leg, foot), each made after an object of
// its own: p0 u0 p1 u1 ... in creation order.
struct Scene {
  Engine e;
  Scene() {
    RegisterTestType<Ticker>("DestroyTest.Ticker");
    RegisterTestType<Still>("DestroyTest.Still");
    SceneObject& unit = e.CreateObject("tpl");
    unit.AddComponent<Ticker>();
    unit.AddComponent<Still>();
    e.CreateObject("arm", &unit).AddComponent<Still>();
    SceneObject& leg = e.CreateObject("leg", &unit);
    leg.AddComponent<Ticker>();
    SceneObject& foot = e.CreateObject("foot", &leg);
    foot.AddComponent<Still>();
    foot.AddComponent<Ticker>();
    for (int i = 0; i < 5; ++i) {
      SceneObject& p = e.CreateObject("p" + std::to_string(i));
      p.AddComponent<Ticker>();
      p.AddComponent<Hanger>();
      Name(e.Instantiate(unit), "u" + std::to_string(i));
    }
  }
  static void Name(SceneObject& o, const std::string& name) {
    o.SetName(name);
    for (SceneObject* child : o.Children()) Name(*child, name + "/" + child->Name());
  }
  SceneObject& At(const std::string& name) const {
    SceneObject* o = e.FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
};

void Subtree(const SceneObject& o, std::set<std::string>& out) {
  out.insert(o.Name());
  for (const SceneObject* child : o.Children()) Subtree(*child, out);
}

template <class T>
std::vector<std::string> Owners(const Engine& e) {
  std::vector<std::string> out;
  for (T* c : e.FindComponents<T>(true)) out.push_back(c->GameObject().Name());
  return out;
}

std::vector<std::string> Without(std::vector<std::string> names, const std::set<std::string>& gone,
                                 const char* suffix = "") {
  names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return gone.count(n) > 0; }),
              names.end());
  for (auto& n : names) n += suffix;
  return names;
}

struct Case {
  const char* name;
  std::vector<std::pair<const char*, const char*>> moves;  // object, new parent ("" for none), before the frame
  std::vector<const char*> destroyed;
  std::pair<const char*, const char*> hang;  // its OnDestroy hangs the second under the first
};

}  // namespace

// Clones die as runs of each list, other trees in pieces and out of creation
// order; each list, the Refs and OnDestroy must see the same as a plain walk
// of the trees says.
TEST(Destroy, ListsAndRefsLoseExactlyTheDyingTrees) {
  const std::vector<Case> cases = {
      {"whole clones", {}, {"u1", "u3"}, {}},
      {"a clone's part and a later clone", {}, {"u1/leg", "u2"}, {}},
      {"a clone and its own part", {}, {"u1/leg/foot", "u1"}, {}},
      {"a clone less a part, with an older object in it", {{"u2/arm", ""}, {"p1", "u2/leg/foot"}}, {"u2"}, {}},
      {"clones hung under each other", {{"u1", "u0/arm"}, {"u3", "u1/leg"}}, {"u0"}, {}},
      {"an older clone under a newer object", {{"u0", "p4"}}, {"p4", "u2/leg"}, {}},
      {"what OnDestroy hangs under the dying", {}, {"p2", "u1"}, {"p2", "u4"}},
      {"a part that OnDestroy hangs under the dying", {}, {"p2"}, {"p2", "u2/leg"}},
      {"everything", {}, {"tpl", "p0", "u0", "p1", "u1", "p2", "u2", "p3", "u3", "p4", "u4"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.e.Frame(0);
    for (auto [object, parent] : c.moves)
      s.At(object).SetParent(*parent ? &s.At(parent) : nullptr);
    std::set<std::string> told, gone;
    for (const char* name : c.destroyed) Subtree(s.At(name), told);
    gone = told;
    if (c.hang.first) {
      s.At(c.hang.first).GetComponent<Hanger>()->moved = &s.At(c.hang.second);
      Subtree(s.At(c.hang.second), gone);
    }
    std::vector<std::string> objects;
    std::vector<std::pair<std::string, Ref<Object>>> refs;
    for (const auto& o : s.e.AllObjects()) {
      objects.push_back(o->Name());
      refs.emplace_back(o->Name(), Ref<Object>(o.get()));
      for (const auto& comp : o->Components()) refs.emplace_back(o->Name(), Ref<Object>(comp.get()));
    }
    const auto tickers = Owners<Ticker>(s.e);
    const auto stills = Owners<Still>(s.e);
    std::vector<std::string> toldInOrder;
    for (const auto& name : tickers)
      if (told.count(name)) toldInOrder.push_back(name + ".D");

    for (const char* name : c.destroyed) s.e.Destroy(&s.At(name));
    events.clear();
    s.e.Frame(0);
    std::vector<std::string> ends;
    for (const auto& ev : events)
      if (ev.size() > 2 && ev.compare(ev.size() - 2, 2, ".D") == 0) ends.push_back(ev);
    EXPECT_EQ(ends, toldInOrder);
    std::vector<std::string> left;
    for (const auto& o : s.e.AllObjects()) left.push_back(o->Name());
    EXPECT_EQ(left, Without(objects, gone));
    EXPECT_EQ(Owners<Ticker>(s.e), Without(tickers, gone));
    EXPECT_EQ(Owners<Still>(s.e), Without(stills, gone));
    for (const auto& [name, ref] : refs) EXPECT_EQ(static_cast<bool>(ref), gone.count(name) == 0) << name;
    events.clear();
    s.e.Frame(0);
    EXPECT_EQ(events, Without(tickers, gone, ".U"));
  }
}

namespace {

// Tells at its end, from its destructor, how its object is left then.
class Witness final : public Component {
 public:
  ~Witness() override {
    const SceneObject& o = GameObject();
    events.push_back(o.Name() + ".X" + (o.Parent() ? " with a parent" : "") + (o.ChildCount() ? " with children" : ""));
  }
};

}  // namespace

// The dying are deleted after every OnDestroy, once each, in creation
// order, their links to parents and children dropped, also where trees were
// moved under older or newer objects before or during the destruction.
TEST(Destroy, DeletesTheDyingOnceInCreationOrderAfterEveryEndAndUnlinked) {
  const std::vector<Case> cases = {
      {"whole clones", {}, {"u1", "u3"}, {}},
      {"a clone's part and a later clone", {}, {"u1/leg", "u2"}, {}},
      {"an older clone under a newer object", {{"u0", "p4"}}, {"p4", "u2/leg"}, {}},
      {"a clone less a part, with an older object in it", {{"u2/arm", ""}, {"p1", "u2/leg/foot"}}, {"u2"}, {}},
      {"what OnDestroy hangs under the dying", {}, {"p2", "u1"}, {"p2", "u4"}},
      {"everything", {}, {"tpl", "p0", "u0", "p1", "u1", "p2", "u2", "p3", "u3", "p4", "u4"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    for (const auto& o : s.e.AllObjects()) o->AddComponent<Witness>();
    s.e.Frame(0);
    for (auto [object, parent] : c.moves)
      s.At(object).SetParent(*parent ? &s.At(parent) : nullptr);
    std::set<std::string> gone;
    for (const char* name : c.destroyed) Subtree(s.At(name), gone);
    if (c.hang.first) {
      s.At(c.hang.first).GetComponent<Hanger>()->moved = &s.At(c.hang.second);
      Subtree(s.At(c.hang.second), gone);
    }
    std::vector<std::string> deletions;
    for (const auto& o : s.e.AllObjects())
      if (gone.count(o->Name())) deletions.push_back(o->Name() + ".X");

    for (const char* name : c.destroyed) s.e.Destroy(&s.At(name));
    events.clear();
    s.e.Frame(0);
    const auto firstDeletion = std::find_if(events.begin(), events.end(), [](const std::string& ev) {
      return ev.find(".X") != std::string::npos;
    });
    EXPECT_TRUE(std::none_of(firstDeletion, events.end(), [](const std::string& ev) {
      return ev.size() > 2 && ev.compare(ev.size() - 2, 2, ".D") == 0;
    }));
    EXPECT_EQ(std::vector<std::string>(firstDeletion, events.end()), deletions);
  }
}
