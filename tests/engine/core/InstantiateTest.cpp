#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

class Linker : public Component {
 public:
  int number = 0;
  Ref<SceneObject> inner;
  Ref<SceneObject> outer;
  Ref<Linker> peer;
  static void Describe(TypeBuilder<Linker>& t);
};

// Plain fields lie next to each other in runs that clones copy at once;
// what lies between registered fields and is not registered must not go along.
class Packed : public Component {
 public:
  int a = 0;
  float b = 0;
  int unregistered = 7;
  bool c = false;
  Vec3 d{0, 0, 0};
  std::string text;
  Quat e{1, 0, 0, 0};
  double f = 0;
  static void Describe(TypeBuilder<Packed>& t) {
    t.Field("b", &Packed::b).Field("a", &Packed::a).Field("c", &Packed::c).Field("d", &Packed::d);
    t.Field("text", &Packed::text).Field("e", &Packed::e).Field("f", &Packed::f);
  }
};

// Texts are copied inline: one whose default is not empty must still take
// an empty text over.
class Texts : public Component {
 public:
  std::string named = "a default longer than a short string";
  int between = 0;
  std::string shortDefault = "x";
  static void Describe(TypeBuilder<Texts>& t) {
    t.Field("named", &Texts::named).Field("between", &Texts::between).Field("shortDefault", &Texts::shortDefault);
  }
};

}  // namespace

void Linker::Describe(TypeBuilder<Linker>& t) {
  t.Field("number", &Linker::number);
  t.Field("inner", &Linker::inner);
  t.Field("outer", &Linker::outer);
  t.Field("peer", &Linker::peer);
}

TEST(Instantiate, RemapsInnerReferencesAndKeepsOuterOnes) {
  RegisterTestType<Linker>("Linker");
  Engine e;
  SceneObject& world = e.CreateObject("world");
  SceneObject& tpl = e.CreateObject("unit");
  SceneObject& arm = e.CreateObject("arm", &tpl);
  tpl.GetTransform().SetPosition({1, 2, 3});
  arm.GetTransform().SetLocalPosition({0, 1, 0});
  auto& root = tpl.AddComponent<Linker>();
  auto& armLinker = arm.AddComponent<Linker>();
  root.number = 7;
  root.inner = &arm;
  root.outer = &world;
  root.peer = &armLinker;

  SceneObject& copy = e.Instantiate(tpl);
  auto* c = copy.GetComponent<Linker>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->number, 7);
  ASSERT_EQ(copy.ChildCount(), 1u);
  EXPECT_EQ(c->inner.Get(), copy.GetChild(0));
  EXPECT_EQ(c->peer.Get(), copy.GetChild(0)->GetComponent<Linker>());
  EXPECT_EQ(c->outer.Get(), &world);
  EXPECT_EQ(copy.Parent(), nullptr);
  EXPECT_EQ(copy.GetTransform().Position(), Vec3(1, 2, 3));
  EXPECT_EQ(copy.GetChild(0)->GetTransform().Position(), Vec3(1, 3, 3));
}

TEST(Instantiate, InactiveTemplateGivesInactiveClone) {
  RegisterTestType<Linker>("Linker");
  Engine e;
  SceneObject& holder = e.CreateObject("templates");
  holder.SetActive(false);
  SceneObject& tpl = e.CreateObject("unit", &holder);
  tpl.AddComponent<Linker>();
  tpl.SetActive(false);
  SceneObject& copy = e.Instantiate(tpl);
  EXPECT_FALSE(copy.ActiveSelf());
  copy.SetActive(true);
  EXPECT_TRUE(copy.ActiveInHierarchy());
}

namespace {

// A template of `parts` children, each with a Linker numbered by its place.
SceneObject& UnitOfParts(Engine& e, int parts) {
  SceneObject& tpl = e.CreateObject("unit");
  for (int i = 0; i < parts; ++i) e.CreateObject("part" + std::to_string(i), &tpl).AddComponent<Linker>().number = i;
  return tpl;
}

// Other clones of the template come and go, writing over every part, so
// that memory a kept part still used would show it.
void ChurnClones(Engine& e, SceneObject& tpl) {
  for (int round = 0; round < 20; ++round) {
    SceneObject& other = e.Instantiate(tpl);
    for (size_t i = 0; i < other.ChildCount(); ++i) other.GetChild(i)->GetComponent<Linker>()->number = -1;
    e.Destroy(&other);
    e.Frame(0.02);
  }
}

}  // namespace

TEST(Instantiate, PartOfACloneOutlivesTheRest) {
  // A clone's objects share memory: what is taken out of it and kept must
  // stay whole while the rest goes and other clones come and go.
  RegisterTestType<Linker>("Linker");
  Engine e;
  SceneObject& tpl = UnitOfParts(e, 8);
  SceneObject& copy = e.Instantiate(tpl);
  SceneObject& kept = *copy.GetChild(3);
  kept.SetParent(nullptr);
  e.Destroy(&copy);
  e.Frame(0.02);
  ChurnClones(e, tpl);
  EXPECT_EQ(kept.Name(), "part3");
  ASSERT_NE(kept.GetComponent<Linker>(), nullptr);
  EXPECT_EQ(kept.GetComponent<Linker>()->number, 3);
  Ref<SceneObject> gone = &kept;
  e.Destroy(&kept);
  e.Frame(0.02);
  EXPECT_FALSE(gone);
}

TEST(Instantiate, ReferencesIntoAnEarlierCloneStayThere) {
  // Each original notes its place in the map of the clone being made; a
  // later clone must not read that note as its own. A clone too large for
  // the notes takes the sorted way and answers the same.
  RegisterTestType<Linker>("Linker");
  for (const int parts : {3, 70000}) {
    SCOPED_TRACE(parts);
    Engine e;
    SceneObject& first = e.CreateObject("first");
    for (int i = 0; i < parts; ++i) e.CreateObject("a", &first);
    SceneObject& second = e.CreateObject("second");
    for (int i = 0; i < parts; ++i) e.CreateObject("b", &second);
    auto& head = second.AddComponent<Linker>();
    // The object that sits where the second template's own last part sits in the first's map.
    head.outer = first.GetChild(static_cast<size_t>(parts - 1));
    head.inner = second.GetChild(static_cast<size_t>(parts - 1));
    head.peer = &head;
    e.Instantiate(first);
    SceneObject& copy = e.Instantiate(second);
    const auto* c = copy.GetComponent<Linker>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->outer.Get(), first.GetChild(static_cast<size_t>(parts - 1)));
    EXPECT_EQ(c->inner.Get(), copy.GetChild(static_cast<size_t>(parts - 1)));
    EXPECT_EQ(c->peer.Get(), c);
  }
}

TEST(Instantiate, ObjectsStartOnACacheLineAndTransformsFollowTheirParents) {
  // A step's walks up the parents read one line an object: that holds only
  // while every object, made alone or in a clone's block, sits on a line of
  // its own, among components of every size.
  RegisterTestType<Linker>("Linker");
  Engine e;
  SceneObject& tpl = e.CreateObject("unit");
  SceneObject* at = &tpl;
  for (int i = 0; i < 5; ++i) {
    at = &e.CreateObject("part" + std::to_string(i), at);
    for (int k = 0; k <= i % 3; ++k) at->AddComponent<Linker>();
  }
  const auto onLine = [](const SceneObject& o) { return reinterpret_cast<uintptr_t>(&o) % 64 == 0; };
  SceneObject& copy = e.Instantiate(tpl);
  int depth = 0;
  for (const SceneObject* o = &copy, *t = &tpl; o; o = o->GetChild(0), t = t->GetChild(0), ++depth) {
    SCOPED_TRACE(depth);
    EXPECT_TRUE(onLine(*o));
    EXPECT_TRUE(onLine(*t));
    EXPECT_EQ(o->GetTransform().Parent(), o->Parent() ? &o->Parent()->GetTransform() : nullptr);
  }
  EXPECT_EQ(depth, 6);
  SceneObject& tip = *copy.GetChild(0)->GetChild(0)->GetChild(0);
  tip.GetTransform().SetLocalPosition({1, 0, 0});
  copy.GetTransform().SetPosition({0, 0, 5});
  const Vec3 world = tip.GetTransform().Position();
  tip.SetParent(nullptr);
  EXPECT_EQ(tip.GetTransform().Parent(), nullptr);
  EXPECT_EQ(tip.GetTransform().Position(), world);
  tip.SetParent(&tpl, false);
  EXPECT_EQ(tip.GetTransform().Parent(), &tpl.GetTransform());
  EXPECT_EQ(tip.GetTransform().Position(), world);
  e.Destroy(&copy);
  e.Frame(0.02);
  EXPECT_EQ(tip.GetTransform().Parent(), &tpl.GetTransform());
}

TEST(Instantiate, CopiesRunsOfPlainFieldsAndNothingBetweenThem) {
  RegisterTestType<Packed>("Packed");
  Engine e;
  SceneObject& tpl = e.CreateObject("unit");
  auto& p = tpl.AddComponent<Packed>();
  p.a = 1, p.b = 2.5f, p.unregistered = 99, p.c = true, p.d = {1, 2, 3}, p.text = "a text too long for a short string";
  p.e = Quat(0, 1, 0, 0), p.f = -0.0;
  const auto* q = e.Instantiate(tpl).GetComponent<Packed>();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->a, 1);
  EXPECT_EQ(q->b, 2.5f);
  EXPECT_EQ(q->unregistered, 7);
  EXPECT_TRUE(q->c);
  EXPECT_EQ(q->d, Vec3(1, 2, 3));
  EXPECT_EQ(q->text, p.text);
  EXPECT_EQ(q->e, p.e);
  EXPECT_TRUE(std::signbit(q->f));
}

TEST(Instantiate, CopiesTextsOfEveryLengthOverTheirDefaults) {
  RegisterTestType<Texts>("Texts");
  for (const char* text : {"", "short", "a text too long for a short string"}) {
    SCOPED_TRACE(text);
    Engine e;
    SceneObject& tpl = e.CreateObject("unit");
    auto& t = tpl.AddComponent<Texts>();
    t.named = t.shortDefault = text;
    t.between = 3;
    const auto* q = e.Instantiate(tpl).GetComponent<Texts>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->named, text);
    EXPECT_EQ(q->between, 3);
    EXPECT_EQ(q->shortDefault, text);
  }
}

TEST(Instantiate, AClonesListsGrowOutOfItsBlock) {
  // A clone's lists of components and children lie in its block; grown
  // later, they move to the heap and the block goes when the rest does.
  RegisterTestType<Linker>("Linker");
  Engine e;
  SceneObject& tpl = UnitOfParts(e, 4);
  SceneObject& copy = e.Instantiate(tpl);
  SceneObject& kept = *copy.GetChild(2);
  for (int i = 0; i < 5; ++i) kept.AddComponent<Linker>().number = 10 + i;
  for (int i = 0; i < 5; ++i) e.CreateObject("extra" + std::to_string(i), &kept);
  kept.SetParent(nullptr);
  e.Destroy(&copy);
  e.Frame(0.02);
  ChurnClones(e, tpl);
  ASSERT_EQ(kept.Components().size(), 6u);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(static_cast<const Linker&>(*kept.Components()[i]).number, i == 0 ? 2 : 9 + static_cast<int>(i));
  ASSERT_EQ(kept.ChildCount(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(kept.GetChild(i)->Name(), "extra" + std::to_string(i));
}
