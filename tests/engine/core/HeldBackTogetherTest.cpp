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

}  // namespace
