/*
 * Checks which components a type query returns, and in what order, when asked for a base class, an
 * exact type or an interface that is no component. The FindComponents tests build small scenes
 * with Add and read the answer through Tags, which joins the tags into one string, so a single
 * comparison covers both membership and order. The last test puts the same kinds of question to
 * single objects and their children through the GetComponent family, with registered and
 * unregistered types mixed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

// Carries the tag for the whole family, so Tags can read it whichever derived type was asked for.
class Named : public Component {
 public:
  std::string tag;
};
class Soldier : public Named {};
class Archer : public Soldier {};
class Banner : public Named {};
class Marker : public Component {};
// Not a component: found by a cross-cast.
class Listener {
 public:
  virtual ~Listener() = default;
};
// The Listener part has an address of its own inside the object, so a found Listener is compared
// with the component cast to Listener, not with the component's raw address.
class Horn : public Component, public Listener {};

// T must derive from Named, or the static_cast does not compile. Marker is therefore counted by
// size() instead.
template <class T>
std::string Tags(const Engine& e, bool includeInactive = false) {
  std::string out;
  for (T* c : e.FindComponents<T>(includeInactive)) out += static_cast<Named*>(c)->tag;
  return out;
}

// Names the object after its tag and returns the component. Callers reach the object through
// GameObject().
template <class T>
T& Add(Engine& e, const std::string& tag, SceneObject* parent = nullptr) {
  auto& c = e.CreateObject(tag, parent).AddComponent<T>();
  c.tag = tag;
  return c;
}

}  // namespace

TEST(FindComponents, FindsEveryDerivedTypeInCreationOrderAndOnlyActiveOnes) {
  Engine e;
  Add<Soldier>(e, "a");
  Add<Banner>(e, "b");
  Add<Archer>(e, "c");
  Add<Soldier>(e, "d");
  Named& hidden = Add<Archer>(e, "e");
  hidden.GameObject().SetActive(false);
  Add<Banner>(e, "f").SetEnabled(false);
  e.CreateObject("m").AddComponent<Marker>();

  // "e" sits on an inactive object and "f" is itself disabled. Both are left out here and come
  // back when inactive ones are asked for.
  EXPECT_EQ(Tags<Named>(e), "abcd");
  EXPECT_EQ(Tags<Named>(e, true), "abcdef");
  EXPECT_EQ(Tags<Soldier>(e), "acd");
  EXPECT_EQ(Tags<Archer>(e, true), "ce");
  EXPECT_EQ(Tags<Banner>(e), "b");
  EXPECT_EQ(e.FindComponents<Marker>().size(), 1u);

  // No frame runs in this test: activation shows in the very next query.
  hidden.GameObject().SetActive(true);
  EXPECT_EQ(Tags<Soldier>(e), "acde");
}

TEST(FindComponents, FollowsTypesThatAppearAfterAQueryAndObjectsThatGo) {
  Engine e;
  // Asked while no such component exists. The empty answers must not stick once Banner, Archer and
  // Soldier turn up.
  EXPECT_TRUE(e.FindComponents<Named>().empty());
  EXPECT_TRUE(e.FindComponents<Archer>().empty());
  Add<Banner>(e, "a");
  EXPECT_EQ(Tags<Named>(e), "a");
  Named& archer = Add<Archer>(e, "b");
  Add<Soldier>(e, "c", &archer.GameObject());
  EXPECT_EQ(Tags<Named>(e), "abc");
  EXPECT_EQ(Tags<Archer>(e), "b");

  // Destroying the archer takes its child along; a later archer is found again.
  e.Destroy(&archer.GameObject());
  // Destroy only marks the object; the frame has to end before it is gone.
  e.Frame(0.02);
  EXPECT_EQ(Tags<Named>(e), "a");
  EXPECT_TRUE(e.FindComponents<Archer>().empty());
  Add<Archer>(e, "d");
  // An Archer is a Soldier too, so "d" is found although the only plain Soldier went with its
  // parent.
  EXPECT_EQ(Tags<Soldier>(e), "d");

  // Unlike Destroy, this needs no frame. Inactive ones are asked for as well, to show that nothing
  // is merely hidden, and the engine can be filled again afterwards.
  e.Clear();
  EXPECT_TRUE(e.FindComponents<Named>(true).empty());
  Add<Soldier>(e, "e");
  EXPECT_EQ(Tags<Named>(e), "e");
}

TEST(FindComponents, FindsInterfacesThroughTheirComponents) {
  Engine e;
  e.CreateObject("m").AddComponent<Marker>();
  Horn& horn = e.CreateObject("h").AddComponent<Horn>();
  const auto found = e.FindComponents<Listener>();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], static_cast<Listener*>(&horn));
}

namespace {

// Registered types: their answers to "is it a T" are kept per type.
class Unit : public Component {
 public:
  static void Describe(TypeBuilder<Unit>&) {}
};
class Knight : public Unit {
 public:
  static void Describe(TypeBuilder<Knight>&) {}
};
class Drum : public Component, public Listener {
 public:
  static void Describe(TypeBuilder<Drum>&) {}
};

}  // namespace

// Object a holds a Drum and a Knight, its child b a Unit and a Horn, so each question has a right
// answer on one object and a wrong one on the other.
TEST(FindComponents, GetComponentAnswersForRegisteredTypesAsACastWould) {
  RegisterTestType<Unit>("Unit");
  RegisterTestType<Knight>("Knight");
  RegisterTestType<Drum>("Drum");
  Engine e;
  SceneObject& a = e.CreateObject("a");
  Drum& drum = a.AddComponent<Drum>();
  Knight& knight = a.AddComponent<Knight>();
  SceneObject& b = e.CreateObject("b", &a);
  Unit& unit = b.AddComponent<Unit>();
  Horn& horn = b.AddComponent<Horn>();  // not registered
  for (int pass = 0; pass < 2; ++pass) {  // the second asks what the first has learnt
    EXPECT_EQ(a.GetComponent<Unit>(), &knight);
    EXPECT_EQ(a.GetComponent<Knight>(), &knight);
    // A base is not its derived type: b's plain Unit must not answer for Knight.
    EXPECT_EQ(b.GetComponent<Knight>(), nullptr);
    EXPECT_EQ(b.GetComponent<Unit>(), &unit);
    EXPECT_EQ(a.GetComponent<Listener>(), static_cast<Listener*>(&drum));
    EXPECT_EQ(b.GetComponent<Listener>(), static_cast<Listener*>(&horn));
    EXPECT_EQ(a.GetComponent<Horn>(), nullptr);
    // The search covers the object and what lies below it, never its parent, where the only Drum
    // is.
    EXPECT_EQ(b.GetComponentInChildren<Drum>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Horn>(), &horn);
    // The object's own component comes before those of its children.
    EXPECT_EQ(a.GetComponentsInChildren<Unit>(), (std::vector<Unit*>{&knight, &unit}));
    EXPECT_EQ(a.GetComponentsInChildren<Listener>(),
              (std::vector<Listener*>{static_cast<Listener*>(&drum), static_cast<Listener*>(&horn)}));
  }
}
