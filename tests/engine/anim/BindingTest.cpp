#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AnimTestKit.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;
using namespace animtest;

namespace {

// Which objects a clip's tracks pose, against SceneObject::FindChild asked at
// the time of the first pose. A clip's paths are worked out once, by the first
// player that binds it; the players bound after it, on skeletons changed
// since or other ones, must not pose what that one found.

// unit / Model / {body, ArmL, ArmR / Weapon (a hit volume), Legs / {leg0, leg1}}
SceneObject& MakeUnit(Engine& e) {
  auto& unit = e.CreateObject("unit");
  auto& model = e.CreateObject("Model", &unit);
  model.GetTransform().SetLocalPosition({0, 1, 0});
  e.CreateObject("body", &model);
  e.CreateObject("ArmL", &model).GetTransform().SetLocalPosition({-1, 1, 0});
  auto& armR = e.CreateObject("ArmR", &model);
  armR.GetTransform().SetLocalPosition({1, 1, 0});
  auto& weapon = e.CreateObject("Weapon", &armR);
  weapon.GetTransform().SetLocalPosition({0, 0, 2});
  weapon.AddComponent<BoxCollider>();
  auto& legs = e.CreateObject("Legs", &model);
  e.CreateObject("leg0", &legs).GetTransform().SetLocalPosition({-0.5f, -1, 0});
  e.CreateObject("leg1", &legs).GetTransform().SetLocalPosition({0.5f, -1, 3});
  auto& player = unit.AddComponent<Animation>();
  player.clips = {"cached", "fresh"};
  player.playAutomatically = false;
  return unit;
}

// Track i holds its object at x = 100 (i + 1), so a pose tells which tracks posed what.
AnimationClip PathsClip(const std::string& name, const std::vector<std::string>& paths) {
  AnimationClip c;
  c.name = name;
  c.wrapMode = EWrapMode::Loop;
  for (size_t i = 0; i < paths.size(); ++i) {
    ClipTrack& t = c.tracks.emplace_back();
    t.path = paths[i];
    t.position = {{0, Vec3(100.0f * static_cast<float>(i + 1), 0, 0)}};
  }
  return c;
}

void Walk(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
  visit(o);
  for (SceneObject* c : o.Children()) Walk(*c, visit);
}

SceneObject& Child(SceneObject& unit, const char* path) { return *unit.FindChild(path); }

using Change = std::function<void(Engine&, SceneObject& unit)>;

struct Case {
  const char* name;
  std::vector<std::string> paths;
  Change before;  // to the unit after the first player bound the clip, before its own first pose
  Change later;   // before a second pose
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void Unchanged(Engine&, SceneObject&) {}

const Case kCases[] = {
    {"AsNamed", {"", "Model", "Model/ArmR", "Model/Legs/leg0", "Model/Legs/leg1"}, Unchanged, Unchanged},
    {"MissingBonesFoundWhenTheyCome", {"Model/Tail", "Model/Legs/leg7", "Nope/ArmR", "Model/Legs"}, Unchanged,
     [](Engine& e, SceneObject& u) {
       e.CreateObject("Tail", &Child(u, "Model"));
       e.CreateObject("leg7", &Child(u, "Model/Legs"));
     }},
    {"MissingBoneNamedLater", {"Model/Tail", "Model/Legs/leg7", "Model/ArmR"}, Unchanged,
     [](Engine&, SceneObject& u) {
       Child(u, "Model/body").SetName("Tail");
       Child(u, "Model/Legs/leg1").SetName("leg7");
     }},
    {"MissingBoneUnderALaterTwin", {"Model/Legs/leg7", "Model/Legs/leg0"},
     [](Engine& e, SceneObject& u) { e.CreateObject("leg7", &e.CreateObject("Legs", &Child(u, "Model"))); },
     // The first Legs goes: the path passes the other one.
     [](Engine& e, SceneObject& u) { e.Destroy(&Child(u, "Model/Legs")); }},
    {"Renamed", {"Model/ArmL", "Model/ArmR", "Model/Legs/leg1"},
     [](Engine&, SceneObject& u) {
       Child(u, "Model/ArmL").SetName("ArmR");  // now before the first ArmR
       Child(u, "Model/Legs/leg0").SetName("leg1");
     },
     Unchanged},
    {"Reparented", {"Model/Legs/leg0", "Model/leg0", "Model/ArmR/Weapon", "Model/Weapon"},
     [](Engine&, SceneObject& u) {
       Child(u, "Model/Legs/leg0").SetParent(&Child(u, "Model"));
       Child(u, "Model/ArmR/Weapon").SetParent(&Child(u, "Model/ArmL"));
     },
     Unchanged},
    {"ReorderedSkeleton", {"Model/body", "Model/ArmL", "Model/ArmR", "Model/Legs/leg1"},
     [](Engine&, SceneObject& u) {
       SceneObject& model = Child(u, "Model");
       const std::vector<SceneObject*> kids(model.Children().begin(), model.Children().end());
       for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
         (*it)->SetParent(nullptr);
         (*it)->SetParent(&model);
       }
     },
     Unchanged},
    {"TwoChildrenOfOneName", {"Model/ArmR", "Model/Legs/leg0"},
     [](Engine& e, SceneObject& u) {
       e.CreateObject("leg0", &Child(u, "Model/Legs"));
       Child(u, "Model/body").SetName("ArmR");
     },
     // The first of the name goes: the track finds the other one.
     [](Engine& e, SceneObject& u) { e.Destroy(&Child(u, "Model/ArmR")); }},
    {"VolumesUnderBones", {"Model", "Model/ArmR", "Model/ArmL", "Model/Legs/leg0", "Model/Legs"},
     [](Engine& e, SceneObject& u) {
       e.CreateObject("Shield", &Child(u, "Model/Legs/leg0")).AddComponent<BoxCollider>();
       e.Destroy(&Child(u, "Model/ArmR/Weapon"));
     },
     Unchanged},
    {"VolumeGoneFromItsPlace", {"Model", "Model/ArmR", "Model/ArmL"},
     [](Engine& e, SceneObject& u) {
       e.CreateObject("Sleeve", &Child(u, "Model/ArmR"));  // where the weapon was, with none
       Child(u, "Model/ArmR/Weapon").SetParent(&Child(u, "Model/ArmL"));
     },
     Unchanged},
    {"OneObjectByTwoPaths", {"Model", "Model/", "Model/Legs/leg1"}, Unchanged, Unchanged},
    {"ChildWithoutAName", {"Model//Sub", "Model/"},
     [](Engine& e, SceneObject& u) { e.CreateObject("Sub", &e.CreateObject("", &Child(u, "Model"))); }, Unchanged},
    {"OnePathTwice", {"Model/ArmL", "Model/ArmR", "Model/ArmL"}, Unchanged, Unchanged},
};

// Where the unit's objects stand after a pose that binds its tracks by
// FindChild now, but keeps those of `bound` (what they posed last) still there.
std::map<SceneObject*, Vec3> Expected(SceneObject& unit, const std::vector<std::string>& paths, bool all,
                                      std::vector<SceneObject*>& bound) {
  std::map<SceneObject*, Vec3> at;
  Walk(unit, [&](SceneObject& o) { at[&o] = o.GetTransform().LocalPosition(); });
  std::map<SceneObject*, std::vector<float>> posed;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i >= bound.size()) bound.push_back(nullptr);
    Ref<SceneObject> kept = bound[i];
    if (!kept.Get()) bound[i] = unit.FindChild(paths[i]);
    SceneObject* target = bound[i];
    if (target && (all || target->GetComponentInChildren<Collider>(true)))
      posed[target].push_back(100.0f * static_cast<float>(i + 1));
  }
  for (auto& [target, xs] : posed) {
    float sum = 0;
    for (float x : xs) sum += x;
    at[target] = Vec3(sum / static_cast<float>(xs.size()), 0, 0);
  }
  return at;
}

void ExpectPoses(SceneObject& unit, const std::map<SceneObject*, Vec3>& expected) {
  Walk(unit, [&](SceneObject& o) {
    SCOPED_TRACE(o.Name());
    EXPECT_EQ(o.GetTransform().LocalPosition(), expected.at(&o));
  });
}

class Binding : public ::testing::TestWithParam<Case> {};

TEST_P(Binding, TracksPoseWhatTheirPathsNameOnEachSkeleton) {
  const Case& c = GetParam();
  for (bool all : {true, false}) {
    SCOPED_TRACE(all ? "posing all" : "posing hit volumes");
    Engine e;
    auto& library = e.System<AnimationSystem>().Library();
    library.Add(PathsClip("cached", c.paths));
    library.Add(PathsClip("fresh", c.paths));
    SceneObject& original = MakeUnit(e);
    SceneObject& first = e.Instantiate(original);
    first.GetComponent<Animation>()->Play("cached");
    first.GetComponent<Animation>()->Advance(0);
    // Two units changed alike: one binds the clip the first bound, the other
    // a clip of the same tracks that no player has bound yet.
    SceneObject& unit = e.Instantiate(original);
    SceneObject& twin = e.Instantiate(original);
    c.before(e, unit);
    c.before(e, twin);
    e.Frame(0);  // what they destroyed goes
    Animation& player = *unit.GetComponent<Animation>();
    Animation& twinPlayer = *twin.GetComponent<Animation>();
    std::vector<SceneObject*> bound;
    const auto expected = Expected(unit, c.paths, all, bound);
    for (Animation* p : {&player, &twinPlayer}) {
      p->SetPosingAll(all);
      p->Play(p == &player ? "cached" : "fresh");
      p->Advance(0);
    }
    ExpectPoses(unit, expected);
    EXPECT_EQ(player.BoundsRadius(), twinPlayer.BoundsRadius());
    if (!all) continue;
    c.later(e, unit);
    e.Frame(0);
    const auto later = Expected(unit, c.paths, all, bound);
    player.Advance(0);
    ExpectPoses(unit, later);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Binding, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A path names the same object in every clip of a player while that object
// lives, whatever has been renamed since; then the path is looked up again.
TEST(BindingAcrossClips, APathKeepsItsObjectUntilItIsGone) {
  Engine e;
  auto& library = e.System<AnimationSystem>().Library();
  library.Add(PathsClip("cached", {"Model/ArmL"}));
  library.Add(PathsClip("fresh", {"Model/Legs/leg0", "Model/ArmL"}));
  SceneObject& unit = MakeUnit(e);
  Animation& player = *unit.GetComponent<Animation>();
  SceneObject& armL = Child(unit, "Model/ArmL");
  player.Play("cached");
  player.Advance(0);
  armL.SetName("Gone");
  SceneObject& newArm = e.CreateObject("ArmL", &Child(unit, "Model"));
  player.Play("fresh");
  player.Advance(0);
  EXPECT_EQ(armL.GetTransform().LocalPosition(), Vec3(200, 0, 0));
  EXPECT_EQ(newArm.GetTransform().LocalPosition(), Vec3(0, 0, 0));
  e.Destroy(&armL);
  e.Frame(0);
  player.Play("cached");
  player.Advance(0);
  EXPECT_EQ(newArm.GetTransform().LocalPosition(), Vec3(100, 0, 0));
}

}  // namespace
