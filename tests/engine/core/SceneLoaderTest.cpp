/*
 * Feeds scene text and files to SceneLoader and checks what comes out: linked objects handed to an
 * Engine, or a SceneError that says where the text is wrong. Prefabs are found through the
 * HAMMERHOLD_ASSETS variable, so the fixtures set it and register the Holder type before a scene
 * is loaded, and unset it afterwards. One fixture points to stored files, the other to a folder
 * filled by the test itself. Most checks read the fields of Holder, whose registered names are the
 * keys used in the JSON.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/SceneLoader.h"
#include "support/TempDir.h"
#include "Holder.h"

using namespace engine;
using namespace coretest;

namespace {

// The variable belongs to the whole process, so it is removed after each test and can't leak into
// the next one.
class AssetDir : public testing::Test {
 protected:
  void SetUp() override {
    RegisterHolder();
    setenv("HAMMERHOLD_ASSETS", HH_TEST_DIR "/engine/core/fixtures", 1);
  }
  void TearDown() override { unsetenv("HAMMERHOLD_ASSETS"); }
};

}  // namespace

using SceneFiles = AssetDir;

// One scene covers references forwards and backwards, into a prefab instance and out of it.
// Objects a and b are named before or after the place that refers to them, so references can be
// resolved only once all ids are known.
TEST_F(SceneFiles, LoadsObjectsReferencesAndPrefabInstancesWithOverrides) {
  const char* scene = R"({"objects": [
    {"id": "room", "name": "RoomMain", "active": false},
    {"id": "a", "name": "A", "parent": "room", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
     "components": [{"type": "Holder", "count": 3, "speed": 2.5, "flag": true, "label": "İnsanlar",
                     "offset": [1, 0, 0], "target": "@hero/arm", "other": "@b", "list": ["@room", null]}]},
    {"id": "b", "name": "B", "components": [{"type": "Holder", "enabled": false}]},
    {"id": "hero", "prefab": "unit", "name": "Hero", "parent": "room",
     "overrides": {"Holder.count": 9, "Arm:Holder.speed": 4, "Arm:Holder.target": "@a"}}
  ]})";
  Engine e;
  // The loader returns objects that belong to no engine yet; Adopt hands them over, and only then
  // can they be found by name.
  e.Adopt(SceneLoader::LoadText(scene, "scene.json"));
  SceneObject* room = e.FindIncludingInactive("RoomMain");
  SceneObject* a = e.FindIncludingInactive("A");
  SceneObject* hero = e.FindIncludingInactive("Hero");
  ASSERT_TRUE(room && a && hero);
  // Nothing switches A off itself; it is inactive through its parent room, which is why the
  // lookups must include inactive objects.
  EXPECT_FALSE(a->ActiveInHierarchy());
  EXPECT_EQ(a->Parent(), room);
  auto* h = a->GetComponent<Holder>();
  EXPECT_EQ(h->count, 3);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->label, "İnsanlar");
  // "@hero/arm" goes through the instance's id in the scene and then the id inside the prefab,
  // while FindChild looks for the name "Arm".
  EXPECT_EQ(h->target.Get(), hero->FindChild("Arm"));
  EXPECT_EQ(h->other.Get(), e.FindIncludingInactive("B")->GetComponent<Holder>());
  // A component switched off in the file is still a valid target for a reference.
  EXPECT_FALSE(h->other->Enabled());
  ASSERT_EQ(h->list.size(), 2u);
  EXPECT_EQ(h->list[0].Get(), room);
  // A null in the list keeps its place as an empty reference and isn't dropped, so the size stays
  // 2.
  EXPECT_FALSE(h->list[1]);
  EXPECT_NEAR(glm::length(a->GetTransform().Forward() - Vec3(1, 0, 0)), 0, 1e-5);

  auto* heroHolder = hero->GetComponent<Holder>();
  EXPECT_EQ(heroHolder->count, 9);
  EXPECT_EQ(heroHolder->target.Get(), hero->FindChild("Arm"));  // the prefab's own reference
  auto* armHolder = hero->FindChild("Arm")->GetComponent<Holder>();
  // Only speed and target are overridden on the arm, so count keeps the prefab's 2.
  EXPECT_EQ(armHolder->count, 2);
  EXPECT_FLOAT_EQ(armHolder->speed, 4);
  // An override is written in the scene, so its "@a" means the scene's object and not an id inside
  // the prefab.
  EXPECT_EQ(armHolder->target.Get(), a);
}

// A scene text that must be refused and a piece of the message it must give. The piece leaves out
// whatever a row doesn't care about.
struct BadScene {
  const char* name;
  std::string text;
  const char* message;  // part of the error
};

// A scene whose one field holds a value nested that deep.
std::string NestedField(int depth) {
  // The brackets start inside five open levels: the top object, the objects array, the object, its
  // components array and the component. With depth 59 the value reaches level 64 exactly; the 60th
  // bracket is level 65, at column 68 + 60 = 128.
  return R"({"objects": [{"id": "a", "components": [{"type": "Holder", "count": )" + std::string(depth, '[') + "1" +
         std::string(depth, ']') + "}]}]}";
}

// AssetDir is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadScenes : public AssetDir, public testing::WithParamInterface<BadScene> {};

TEST_P(BadScenes, AreRefusedWholeWithTheFileAndPlace) {
  const BadScene c = GetParam();
  try {
    SceneLoader::LoadText(c.text, "broken.json");
    // Reached only if nothing was thrown. An exception of another type isn't caught below and
    // fails the test as well.
    FAIL() << "loaded";
  } catch (const SceneError& err) {
    const std::string what = err.what();
    EXPECT_NE(what.find(c.message), std::string::npos) << what;
    // Some pieces in the table hold only the place or the reason, so the presence of a file name
    // is checked for every row.
    EXPECT_NE(what.find(".json"), std::string::npos) << what;
  }
}

// The range rows differ in where the number stops fitting: 1e999 is too large even for a double,
// -1e300 and 1e40 fit a double but not a float, and 4294967296 is 2 to the 32nd, past a 32-bit
// integer. Depth is limited while parsing, so 59 brackets get through and fail later on the
// field's type, while 100000 are refused at the 60th. In DeepMesh the text before the brackets is
// 73 characters long, which puts the refusal at column 133. A prefab's error names the prefab's
// own file when the fault lies in its text.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScenes,
    testing::Values(
        BadScene{"NotJson", "{\"objects\": [", "broken.json: not JSON"},
        BadScene{"NoObjects", "{\"things\": []}", "broken.json: top level"},
        BadScene{"UnknownType", R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})",
                 "broken.json: objects[0] ('a').components[0]: unknown component type 'Nope'"},
        BadScene{"UnknownField", R"({"objects": [{"id": "a", "components": [{"type": "Holder", "cnt": 1}]}]})",
                 "objects[0] ('a').components[0] (Holder): unknown field 'cnt'"},
        BadScene{"WrongValueType",
                 R"({"objects": [{"id": "a", "components": [{"type": "Holder", "count": "three"}]}]})",
                 "objects[0] ('a').components[0] (Holder).count: expected an integer"},
        BadScene{"FloatForInt", R"({"objects": [{"id": "a", "components": [{"type": "Holder", "count": 1.5}]}]})",
                 "expected an integer"},
        BadScene{"MissingId", R"({"objects": [{"id": "a", "components": [{"type": "Holder", "target": "@zz"}]}]})",
                 "(Holder).target: reference to missing id 'zz'"},
        BadScene{"MissingParent", R"({"objects": [{"id": "a", "parent": "zz"}]})",
                 "object 'a'.parent: reference to missing id 'zz'"},
        BadScene{"ParentCycle",
                 R"({"objects": [{"id": "a", "parent": "c"}, {"id": "b", "parent": "a"}, {"id": "c", "parent": "b"}]})",
                 "cycle of parents"},
        BadScene{"OwnParent", R"({"objects": [{"id": "a", "parent": "a"}]})", "cycle of parents"},
        BadScene{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "duplicate id 'a'"},
        BadScene{"PrefabIncludesItself", R"({"objects": [{"id": "x", "prefab": "loop"}]})",
                 "loop.json: objects[1] ('again').prefab: prefab 'loop' includes itself"},
        BadScene{"PrefabsIncludeEachOther", R"({"objects": [{"id": "x", "prefab": "outer"}]})",
                 "prefab 'outer' includes itself"},
        BadScene{"MissingPrefab", R"({"objects": [{"id": "x", "prefab": "none"}]})", "no prefab 'none'"},
        BadScene{"BadOverride", R"({"objects": [{"id": "x", "prefab": "unit", "overrides": {"Holder.nope": 1}}]})",
                 "unknown field 'nope'"},
        BadScene{"UnknownMethod",
                 R"({"objects": [{"id": "a", "components": [{"type": "Holder",
                      "calls": [{"target": "@a", "method": "Holder.Nope"}]}]}]})",
                 "unknown method 'Holder.Nope'"},
        BadScene{"CallTargetWithoutType",
                 R"({"objects": [{"id": "a", "components": [{"type": "Holder",
                      "calls": [{"target": "@b", "method": "Holder.Bump"}]}]}, {"id": "b"}]})",
                 "'b' has no Holder"},
        BadScene{"DeepNesting", NestedField(100000), "broken.json: line 1, column 128: nested deeper than 64 levels"},
        BadScene{"DeepNestingInAPrefab", R"({"objects": [{"id": "x", "prefab": "deep"}]})",
                 "deep.json: line 3, column 105: nested deeper than 64 levels"},
        BadScene{"DeepMesh",
                 R"({"objects": [{"id": "a", "components": [{"type": "MeshRenderer", "mesh": )" +
                     std::string(100000, '[') + std::string(100000, ']') + "}]}]}",
                 "broken.json: line 1, column 133: nested deeper than 64 levels"},
        BadScene{"NestedJustEnough", NestedField(59), "(Holder).count: expected an integer, got an array"},
        BadScene{"NumberOverflow", R"({"objects": [{"id": "a",
                   "components": [{"type": "Holder", "speed": 1e999}]}]})",
                 "broken.json: line 2, column 63: the number 1e999 is out of range"},
        BadScene{"FloatOutOfRange", R"({"objects": [{"id": "a", "components": [{"type": "Holder", "speed": -1e300}]}]})",
                 "(Holder).speed: the number -1e+300 is out of range"},
        BadScene{"IntOutOfRange", R"({"objects": [{"id": "a", "components": [{"type": "Holder", "count": 4294967296}]}]})",
                 "(Holder).count: the integer 4294967296 is out of range"},
        BadScene{"VectorOutOfRange", R"({"objects": [{"id": "a", "transform": {"position": [0, 1e40, 0]}}]})",
                 "transform.position[1]: the number 1e+40 is out of range"},
        BadScene{"PrefabOutsideItsFolder", R"({"objects": [{"id": "x", "prefab": "../scenes/loading"}]})",
                 "objects[0] ('x').prefab: a prefab is named by its path inside the prefab folder, not '../scenes/loading'"},
        BadScene{"PrefabAbsolutePath", R"({"objects": [{"id": "x", "prefab": "/etc/passwd"}]})",
                 "not '/etc/passwd'"},
        BadScene{"PrefabBackslash", R"({"objects": [{"id": "x", "prefab": "..\\unit"}]})", "not '..\\unit'"},
        BadScene{"ComponentRefWithoutComponent",
                 R"({"objects": [{"id": "a", "components": [{"type": "Holder", "other": "@b"}]}, {"id": "b"}]})",
                 "object 'b' has no component"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, CallsSetInTheSceneReachTheNamedMethodAndFollowClones) {
  Engine e;
  e.Adopt(SceneLoader::LoadText(R"({"objects": [
    {"id": "button", "components": [{"type": "Holder", "calls": [{"target": "@button", "method": "Holder.Bump"},
                                                                {"target": "@other", "method": "Holder.Bump"}]}]},
    {"id": "other", "components": [{"type": "Holder"}]}]})",
                                "calls.json"));
  auto* button = e.FindIncludingInactive("button")->GetComponent<Holder>();
  // The first call targets the button's own Holder and the second the other object's, so each
  // count goes from 0 to 1.
  for (auto& c : button->calls) c.Invoke();
  EXPECT_EQ(button->count, 1);
  EXPECT_EQ(e.FindIncludingInactive("other")->GetComponent<Holder>()->count, 1);
  // The clone is made after the calls ran, so it starts with the copied count of 1 and its own
  // call brings it to 2. Had the copied call kept its old target, the original would have gone to
  // 2 instead.
  auto* copy = e.Instantiate(button->GameObject()).GetComponent<Holder>();
  copy->calls[0].Invoke();  // the clone's own call targets the clone
  EXPECT_EQ(copy->count, 2);
  EXPECT_EQ(button->count, 1);
}

TEST_F(SceneFiles, BrokenSceneLeavesTheRunningOneAlone) {
  Engine e;
  e.SetBuildScenes({"prefabs/unit.json", "prefabs/loop.json"});
  e.LoadScene(0);
  const size_t before = e.AllObjects().size();
  // The second build scene is the prefab that includes itself. The new scene has to be loaded in
  // full before the old one is dropped, or this error would leave the engine empty.
  EXPECT_THROW(e.LoadScene(1), SceneError);
  EXPECT_EQ(e.AllObjects().size(), before);
  EXPECT_NE(e.FindIncludingInactive("Unit"), nullptr);
}

// Asset folders made by the test: a folder where a file belongs, and a
// prefab rewritten between two loads.
class MadeAssets : public testing::Test {
 protected:
  void SetUp() override {
    RegisterHolder();
    std::filesystem::create_directories(dir / "prefabs");
    // Set after the folders exist. GoogleTest makes a new fixture object for each test, so each
    // has its own dir.
    setenv("HAMMERHOLD_ASSETS", dir.Path().c_str(), 1);
  }
  void TearDown() override { unsetenv("HAMMERHOLD_ASSETS"); }
  void WritePrefab(const std::string& name, int count) {
    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before a load reads it.
    std::ofstream(dir / ("prefabs/" + name + ".json"))
        << R"({"objects": [{"id": "r", "components": [{"type": "Holder", "count": )" << count << "}]}]}";
  }
  hammerhold::testing::TempDir dir;
};

TEST_F(MadeAssets, AFolderInPlaceOfAFileIsNamedAsSuch) {
  std::filesystem::create_directories(dir / "scenes/main.json");
  std::filesystem::create_directories(dir / "prefabs/unit.json");
  // Turns the outcome into text: the error's message, or "loaded" if there was none, so a missing
  // error shows up as a plain mismatch.
  auto message = [](auto&& load) {
    try {
      load();
    } catch (const SceneError& e) {
      return std::string(e.what());
    }
    return std::string("loaded");
  };
  EXPECT_EQ(message([&] { SceneLoader::LoadFile(dir / "scenes/main.json"); }),
            (dir / "scenes/main.json").string() + ": is a folder, not a file");
  // The message names the prefab's path and not "s.json", the text that asked for it.
  EXPECT_EQ(message([&] { SceneLoader::LoadText(R"({"objects": [{"id": "x", "prefab": "unit"}]})", "s.json"); }),
            (dir / "prefabs/unit.json").string() + ": is a folder, not a file");
  EXPECT_EQ(message([&] { SceneLoader::LoadFile(dir / "scenes/none.json"); }),
            (dir / "scenes/none.json").string() + ": no such file");
}

TEST_F(MadeAssets, PrefabsAreParsedOnceButAChangedFileIsReadAgain) {
  WritePrefab("unit", 1);
  const std::string scene = R"({"objects": [{"id": "a", "prefab": "unit"}, {"id": "b", "prefab": "unit"}]})";
  // Each call loads the scene afresh and lets its objects go after reading them; what can last
  // between two calls is the loader's memory of the prefab file.
  auto counts = [&] {
    std::vector<int> out;
    for (auto& o : SceneLoader::LoadText(scene, "s.json")) out.push_back(o->GetComponent<Holder>()->count);
    return out;
  };
  EXPECT_EQ(counts(), std::vector<int>({1, 1}));
  WritePrefab("unit", 22);  // another size, whatever the clock's resolution
  // Both instances must show the new value; a prefab remembered by name alone would still give 1.
  EXPECT_EQ(counts(), std::vector<int>({22, 22}));
}
