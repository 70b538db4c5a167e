#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Components held back by one inactive object are listed side by side and
// passed over together while it stays inactive; each must still start on
// the frame it may, in creation order, whatever lies beside it in the list.

using Starts = std::vector<std::string>;

struct StartLog final : Component {
  std::shared_ptr<Starts> starts;
  std::string tag;
  void Start() override { starts->push_back(tag); }
};

struct HeldBack {
  Engine engine;
  std::shared_ptr<Starts> starts = std::make_shared<Starts>();
  SceneObject& hall = Room("hall");
  SceneObject& cellar = Room("cellar");

  SceneObject& Room(const char* name) {
    SceneObject& o = engine.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  StartLog& Add(SceneObject& in, const std::string& tag) {
    auto& c = engine.CreateObject(tag, &in).AddComponent<StartLog>();
    c.starts = starts;
    c.tag = tag;
    return c;
  }
  Starts Frame() {
    starts->clear();
    engine.Frame(0.0);
    return *starts;
  }
};

TEST(HeldBackTogether, EachStartsOnItsFrameInCreationOrder) {
  HeldBack h;
  h.Add(h.hall, "hall1");
  StartLog& off = h.Add(h.hall, "hall2");
  off.SetEnabled(false);
  h.Add(h.hall, "hall3");
  h.Add(h.cellar, "cellar1");
  h.Add(h.hall, "hall4");
  SceneObject& moving = h.Add(h.hall, "hall5").GameObject();
  h.Add(h.hall, "hall6");
  EXPECT_EQ(h.Frame(), Starts{});
  h.cellar.SetActive(true);
  EXPECT_EQ(h.Frame(), Starts{"cellar1"});
  moving.SetParent(nullptr);
  EXPECT_EQ(h.Frame(), Starts{"hall5"});
  h.engine.CreateObject("elsewhere").SetActive(false);  // a change of activity that frees none
  EXPECT_EQ(h.Frame(), Starts{});
  h.hall.SetActive(true);
  EXPECT_EQ(h.Frame(), (Starts{"hall1", "hall3", "hall4", "hall6"}));
  off.SetEnabled(true);
  EXPECT_EQ(h.Frame(), Starts{"hall2"});
}

// A run once walked is later passed over by where it ended; what goes
// before it, from it or after it must not shift what starts.
TEST(HeldBackTogether, RunsStayExactWhenSomeGo) {
  const std::vector<std::string> tags{"hall1", "hall2", "hall3", "hall4"};
  for (const std::string gone : {"", "hall1", "hall3", "hall4"}) {
    HeldBack h;
    h.Add(h.cellar, "cellar1");
    std::vector<StartLog*> added;
    for (const std::string& tag : tags) added.push_back(&h.Add(h.hall, tag));
    SceneObject& garden = h.Room("garden");
    h.Add(garden, "garden1");
    SceneObject& elsewhere = h.Room("elsewhere");
    EXPECT_EQ(h.Frame(), Starts{});
    h.Add(h.hall, "hall5");
    for (int look = 0; look < 3; ++look) {
      elsewhere.SetActive(look % 2 == 0);  // a change of activity that frees none
      if (look == 1)
        for (size_t k = 0; k < tags.size(); ++k)
          if (tags[k] == gone) h.engine.Destroy(&added[k]->GameObject());
      EXPECT_EQ(h.Frame(), Starts{}) << gone << " look " << look;
    }
    h.cellar.SetActive(true);
    EXPECT_EQ(h.Frame(), Starts{"cellar1"}) << gone;
    garden.SetActive(true);
    EXPECT_EQ(h.Frame(), Starts{"garden1"}) << gone;
    h.hall.SetActive(true);
    Starts expected;
    for (const char* tag : {"hall1", "hall2", "hall3", "hall4", "hall5"})
      if (tag != gone) expected.push_back(tag);
    EXPECT_EQ(h.Frame(), expected) << gone;
  }
}

// Whatever is kept until the epoch changes stays true when an object is
// told to be what it already is.
TEST(HeldBackTogether, SettingTheSameActivityChangesNothing) {
  Engine engine;
  SceneObject& o = engine.CreateObject("o");
  for (const bool active : {true, false}) {
    o.SetActive(active);
    const uint64_t epoch = SceneObject::HierarchyEpoch();
    o.SetActive(active);
    EXPECT_EQ(SceneObject::HierarchyEpoch(), epoch) << active;
    o.SetActive(!active);
    EXPECT_NE(SceneObject::HierarchyEpoch(), epoch) << active;
  }
}

}  // namespace
