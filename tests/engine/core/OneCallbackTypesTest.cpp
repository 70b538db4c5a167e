#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TestTypes.h"

using namespace engine;

namespace {

// Registered types that have one callback each, beside one that has none:
// each callback still comes on the frame it did, whether the component was
// added or cloned and whether it was held back or not, and its neighbour
// with nothing to call changes nothing of that.

using Events = std::vector<std::string>;
Events events;

struct OnlyStart final : Component {
  void Start() override { events.push_back("Start"); }
  static void Describe(TypeBuilder<OnlyStart>&) {}
};
struct OnlyFixed final : Component {
  void FixedUpdate() override { events.push_back("Fixed"); }
  static void Describe(TypeBuilder<OnlyFixed>&) {}
};
struct OnlyUpdate final : Component {
  void Update() override { events.push_back("Update"); }
  static void Describe(TypeBuilder<OnlyUpdate>&) {}
};
struct OnlyDestroy final : Component {
  void OnDestroy() override { events.push_back("Destroy"); }
  static void Describe(TypeBuilder<OnlyDestroy>&) {}
};
struct NoCallback final : Component {
  int value = 0;
  static void Describe(TypeBuilder<NoCallback>& t) { t.Field("value", &NoCallback::value); }
};

enum class Made { Added, Cloned };
enum class Held { No, ByInactiveParent, ByBeingDisabled, UntilDestroyed };

struct Case {
  Made made;
  Held held;
  std::vector<Events> frames;  // the first, after the release, after the destruction
};

const Events kLive{"Start", "Fixed", "Update"};

class OneCallbackTypes : public testing::TestWithParam<Case> {};

TEST_P(OneCallbackTypes, CallbacksComeOnTheirFrames) {
  RegisterTestType<OnlyStart>("OnlyStart");
  RegisterTestType<OnlyFixed>("OnlyFixed");
  RegisterTestType<OnlyUpdate>("OnlyUpdate");
  RegisterTestType<OnlyDestroy>("OnlyDestroy");
  RegisterTestType<NoCallback>("NoCallback");
  const Case& c = GetParam();
  Engine e;
  SceneObject& room = e.CreateObject("room");
  room.SetActive(c.held == Held::No || c.held == Held::ByBeingDisabled);
  // The template waits inactive, outside the room, so that it never starts.
  SceneObject& unit = e.CreateObject("unit", c.made == Made::Added ? &room : nullptr);
  if (c.made == Made::Cloned) unit.SetActive(false);
  unit.AddComponent<NoCallback>();
  unit.AddComponent<OnlyUpdate>();
  unit.AddComponent<NoCallback>();
  unit.AddComponent<OnlyFixed>();
  unit.AddComponent<OnlyDestroy>();
  unit.AddComponent<NoCallback>();
  unit.AddComponent<OnlyStart>();
  SceneObject& live = c.made == Made::Added ? unit : e.Instantiate(unit, &room);
  live.SetActive(true);
  std::vector<Component*> parts;
  for (const auto& p : live.Components()) parts.push_back(p.get());
  ASSERT_EQ(parts.size(), 7u);
  if (c.held == Held::ByBeingDisabled)
    for (Component* p : parts) p->SetEnabled(false);
  events.clear();

  std::vector<Events> frames;
  e.Frame(0.02);
  frames.push_back(std::exchange(events, {}));
  if (c.held == Held::ByInactiveParent) room.SetActive(true);
  if (c.held == Held::ByBeingDisabled)
    for (Component* p : parts) p->SetEnabled(true);
  if (c.held == Held::UntilDestroyed) e.Destroy(&live);
  e.Frame(0.02);
  frames.push_back(std::exchange(events, {}));
  if (c.held != Held::UntilDestroyed) e.Destroy(&live);
  e.Frame(0.0);
  frames.push_back(std::exchange(events, {}));
  EXPECT_EQ(frames, c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneCallbackTypes,
    testing::Values(Case{Made::Added, Held::No, {kLive, {"Fixed", "Update"}, {"Update", "Destroy"}}},
                    Case{Made::Cloned, Held::No, {kLive, {"Fixed", "Update"}, {"Update", "Destroy"}}},
                    Case{Made::Added, Held::ByInactiveParent, {{}, kLive, {"Update", "Destroy"}}},
                    Case{Made::Cloned, Held::ByInactiveParent, {{}, kLive, {"Update", "Destroy"}}},
                    Case{Made::Added, Held::ByBeingDisabled, {{}, kLive, {"Update", "Destroy"}}},
                    Case{Made::Cloned, Held::ByBeingDisabled, {{}, kLive, {"Update", "Destroy"}}},
                    Case{Made::Added, Held::UntilDestroyed, {{}, {}, {}}},
                    Case{Made::Cloned, Held::UntilDestroyed, {{}, {}, {}}}));

}  // namespace
