#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "AnimTestKit.h"
#include "engine/core/SceneLoader.h"
#include "support/TempDir.h"

using namespace engine;
using namespace animtest;

namespace {

using Json = nlohmann::json;

const char* kFixtures = HH_TEST_DIR "/engine/anim/fixtures";

TEST(ClipAsset, ReadsKeysAndInterpolatesThem) {
  const auto clip = AnimationClip::FromJson(Json::parse(R"({
    "name": "wave", "length": 2, "wrapMode": "clamp",
    "tracks": [{"path": "Arm/Hand",
                "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [4, 0, -2]}],
                "rotation": [{"time": 1, "value": [0, 0, 0, 1]}, {"time": 2, "value": [0, 90, 0]}]}]})"),
                                            "wave");
  EXPECT_EQ(clip.wrapMode, EWrapMode::Clamp);
  ASSERT_EQ(clip.tracks.size(), 1u);
  const ClipTrack& track = clip.tracks[0];
  EXPECT_EQ(track.path, "Arm/Hand");
  struct Case {
    float time;
    Vec3 position;
    float yawDegrees;
  };
  // Rotation keys may be four numbers, a quaternion, or three, Euler angles in degrees. Position
  // at 0.5 s is a quarter of the way to (4, 0, -2), so (1, 0, -0.5). The first rotation key is at
  // 1 s: before it that key's value holds, and at 1.5 s the yaw is half of 90.
  for (const Case& c : {Case{0, {0, 0, 0}, 0}, Case{0.5f, {1, 0, -0.5f}, 0}, Case{1.5f, {3, 0, -1.5f}, 45},
                        Case{2, {4, 0, -2}, 90}}) {
    SCOPED_TRACE(c.time);
    const TrackSample s = clip.Sample(track, c.time);
    ASSERT_TRUE(s.position && s.rotation);
    EXPECT_NEAR(glm::length(*s.position - c.position), 0, 1e-5);
    EXPECT_NEAR(glm::degrees(glm::angle(*s.rotation)), c.yawDegrees, 1e-3);
  }
}

TEST(ClipAsset, LocalTimeFollowsTheWrapMode) {
  AnimationClip clip = ArmClip("c", 0.5f, EWrapMode::Once);
  EXPECT_FLOAT_EQ(clip.LocalTime(0.75f), 0.5f);
  // The second argument wraps the time even though the clip plays once: 0.75 s in a 0.5 s clip
  // becomes 0.25 instead of stopping at the end.
  EXPECT_FLOAT_EQ(clip.LocalTime(0.75f, true), 0.25f);
  clip.wrapMode = EWrapMode::Loop;
  EXPECT_FLOAT_EQ(clip.LocalTime(1.2f), 0.2f);
}

// A looping clip's time is the remainder of a division, exactly as std::fmod
// leaves it, for clip lengths and times of every size a game meets and past them.
TEST(ClipAsset, LoopedTimeIsExactlyTheRemainder) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> unit(0, 1);
  const float lengths[] = {0.6f, 1, 0.8f, 1.0f / 3, 7.25f, 1e-3f, 3e4f};
  for (float length : lengths) {
    AnimationClip clip = ArmClip("c", length, EWrapMode::Loop);
    for (int i = 0; i < 4000; ++i) {
      // Times from a fraction of a pass to far beyond 2^24 passes.
      const float time = length * std::ldexp(unit(rng), i % 40 - 4);
      const float r = std::fmod(time, length);
      // fmod keeps the sign of the time, so a negative remainder is moved up by one length:
      // -length / 3 lands at about two thirds of the clip.
      const float expected = r < 0 ? r + length : r;
      const float got = clip.LocalTime(time);
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << time << " in " << length;
    }
    // The edges: exact multiples, which leave zero, the largest float below the length, which must
    // stay as it is, and -0, whose sign only a comparison of bytes can see. Infinity and NaN both
    // leave NaN.
    for (float time : {0.0f, -0.0f, length, 2 * length, std::nextafter(length, 0.0f), -length / 3,
                       std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
      const float r = std::fmod(time, length);
      const float expected = r < 0 ? r + length : r;
      const float got = clip.LocalTime(time);
      // NaN has many bit patterns, so only the fact of being NaN is compared.
      EXPECT_EQ(std::isnan(got), std::isnan(expected));
      if (!std::isnan(expected)) {
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << time << " in " << length;
      }
    }
  }
}

// Tracks with many keys are sampled as tracks with few: between the right two keys.
TEST(ClipAsset, ManyKeysAreSampledBetweenTheTwoAroundTheTime) {
  AnimationClip clip;
  clip.length = 20;
  ClipTrack& track = clip.tracks.emplace_back();
  for (int k = 0; k <= 20; ++k) {
    track.position.push_back({static_cast<float>(k), Vec3(static_cast<float>(k * k), 0, 0)});
    track.rotation.push_back({static_cast<float>(k), Euler(Vec3(0, (k % 2) * 60.0f, 0))});
  }
  clip.Prepare();
  for (float t : {0.25f, 3.0f, 3.5f, 9.75f, 19.5f}) {
    SCOPED_TRACE(t);
    const TrackSample s = clip.Sample(track, t);
    const float k = std::floor(t), f = t - k;
    // Position keys hold k squared, and the step to the next key is 2k + 1. At 3.5 that gives 9 +
    // 0.5 * 7 = 12.5. Yaw alternates between 0 at even keys and 60 at odd ones, so at 3.5 it is
    // 30. A wrong pair of keys shows up in the position.
    EXPECT_NEAR(s.position->x, k * k + f * (2 * k + 1), 1e-4);
    const float yaw = static_cast<int>(k) % 2 ? 60 * (1 - f) : 60 * f;
    EXPECT_NEAR(glm::degrees(glm::angle(*s.rotation)), yaw, 1e-2);
  }
}

// Compares bytes because == would take -0 for 0. Presence is compared first, so once a's value is
// known to exist, b's can be read too.
bool SameBits(const TrackSample& a, const TrackSample& b) {
  return a.position.has_value() == b.position.has_value() && a.rotation.has_value() == b.rotation.has_value() &&
         (!a.position || std::memcmp(&*a.position, &*b.position, sizeof(Vec3)) == 0) &&
         (!a.rotation || std::memcmp(&*a.rotation, &*b.rotation, sizeof(Quat)) == 0);
}

// Kept samples are the samples to the bit, for times that share a slot and
// for -0 beside 0; a copied track and a clip prepared again keep none of the
// old keys' samples.
TEST(ClipAsset, KeptSamplesAreTheSamplesOfTheKeysAsTheyAre) {
  AnimationClip clip;
  clip.length = 4;
  ClipTrack& track = clip.tracks.emplace_back();
  for (int k = 0; k <= 4; ++k) {
    track.position.push_back({static_cast<float>(k), Vec3(static_cast<float>(k * k), 1, 0)});
    track.rotation.push_back({static_cast<float>(k), Euler(Vec3(0, (k % 2) * 70.0f, 10.0f * k))});
  }
  clip.Prepare();
  std::vector<float> times = {0.0f, -0.0f, 1.0f, 2.0f, 4.0f};
  for (int i = 0; i < 500; ++i) times.push_back(i * 0.008f);
  // The second round asks for the same times again, when samples kept in the first may be handed
  // back.
  for (int round = 0; round < 2; ++round)
    for (float t : times) {
      const KeptSample& kept = clip.SampleKept(clip.tracks[0], t);
      ASSERT_TRUE(SameBits(kept.sample, clip.Sample(clip.tracks[0], t))) << t;
      const Quat unit = glm::normalize(*kept.sample.rotation);
      ASSERT_EQ(std::memcmp(&kept.unitRotation, &unit, sizeof unit), 0) << t;
    }

  AnimationClip copy = clip;
  // Key 2 sits at time 2, which the original has already sampled. The copy must answer from its
  // own changed key, while the original still gives 2 * 2 = 4.
  copy.tracks[0].position[2].value = Vec3(-5, 0, 0);
  EXPECT_TRUE(SameBits(copy.SampleKept(copy.tracks[0], 2).sample, copy.Sample(copy.tracks[0], 2)));
  EXPECT_EQ(clip.SampleKept(clip.tracks[0], 2).sample.position->x, 4);
  clip.tracks[0].rotation[1].value = Euler(Vec3(0, -30, 0));
  // Time 1 was sampled above with the old key, so preparing again has to drop that sample for the
  // two to agree.
  clip.Prepare();
  EXPECT_TRUE(SameBits(clip.SampleKept(clip.tracks[0], 1).sample, clip.Sample(clip.tracks[0], 1)));
}

TEST(ClipAsset, BrokenClipsAreRefusedWithThePlace) {
  struct Case {
    const char* json;
    const char* place;
  };
  // The place names the element at fault: a key at 2 s lies past the 1 s length, and of two keys
  // at the same time the second is blamed. Two tracks with one path are refused here, although a
  // clip made in code may have them.
  for (const Case& c : {
           Case{R"({"length": 1})", "name"},
           Case{R"({"name": "a", "length": 0})", "length"},
           Case{R"({"name": "a", "length": 1, "wrapMode": "pingpong"})", "wrapMode"},
           Case{R"({"name": "a", "length": 1, "tracks": [{"path": "A", "position": [{"time": 2, "value": [0,0,0]}]}]})",
                "tracks[0].position[0]"},
           Case{R"({"name": "a", "length": 1, "tracks": [{"path": "A", "rotation": [{"time": 0.5, "value": [0,0,0]},
                  {"time": 0.5, "value": [0,0,0]}]}]})",
                "tracks[0].rotation[1]"},
           Case{R"({"name": "a", "length": 1, "tracks": [{"path": "A", "rotation": [{"time": 0, "value": [1, 2]}]}]})",
                "tracks[0].rotation[0].value"},
           Case{R"({"name": "a", "length": 1, "tracks": [{"path": "A"}, {"path": "A"}]})", "tracks[1].path"},
       }) {
    SCOPED_TRACE(c.json);
    try {
      AnimationClip::FromJson(Json::parse(c.json), "broken.json");
      ADD_FAILURE() << "accepted";
    } catch (const AnimationAssetError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("broken.json: ") + c.place), std::string::npos) << e.what();
    }
  }
}

TEST(ClipAsset, BrokenControllersAreRefused) {
  for (const char* json : {
           R"({"name": "m", "states": []})",
           R"({"name": "m", "states": [{"name": "idle"}]})",
           R"({"name": "m", "defaultState": "run", "states": [{"name": "idle", "clip": "c"}]})",
           R"({"name": "m", "states": [{"name": "idle", "clip": "c", "transitions": [{"next": "gone"}]}]})",
           R"({"name": "m", "states": [{"name": "idle", "clip": "c", "transitions": [{"next": "idle", "duration": -1}]}]})",
           R"({"name": "m", "states": [{"name": "idle", "clip": "c"}, {"name": "idle", "clip": "d"}]})",
       }) {
    // Only the exception type is checked here, not the message.
    EXPECT_THROW(AnimatorController::FromJson(Json::parse(json), "m"), AnimationAssetError) << json;
  }
}

TEST(ClipLibrary, LoadsFromItsFoldersOnceAndRefusesPathNames) {
  AnimationLibrary lib;
  lib.AddFolder(kFixtures);
  const auto swing = lib.Clip("swing");
  EXPECT_EQ(swing->length, 0.5f);
  // Compares what Clip returns, not the contents: the second request must give the same clip
  // object, not a newly loaded one.
  EXPECT_EQ(lib.Clip("swing"), swing);
  EXPECT_EQ(lib.Controller("monster")->defaultState, "idle");
  for (const char* name : {"", "..", "../anim/fixtures/swing", "fixtures/swing", "nothing"})
    EXPECT_THROW(lib.Clip(name), AnimationAssetError) << name;
}

// What Clips gives for a list, asked of Clip one name at a time.
AnimationLibrary::ClipList OneByOne(AnimationLibrary& lib, const std::vector<std::string>& names) {
  AnimationLibrary::ClipList list;
  for (const std::string& name : names) {
    if (std::find(list.names.begin(), list.names.end(), name) != list.names.end()) continue;
    try {
      list.clips.push_back(lib.Clip(name));
      list.names.push_back(name);
    } catch (const AnimationAssetError& e) {
      list.errors.push_back(e.what());
    }
  }
  return list;
}

TEST(ClipLibrary, ListsGiveWhatTheirNamesGiveOneByOneAfterEveryAdd) {
  AnimationLibrary lib;
  lib.AddFolder(kFixtures);
  lib.Add(ArmClip("a", 1, EWrapMode::Loop));
  lib.Add(ArmClip("b", 1, EWrapMode::Loop));
  const std::vector<std::vector<std::string>> lists = {
      {"a", "b", "a"}, {"a", "late", "a", "late"}, {}, {"swing", "b", "monsterIdle"}, {"b", "a"}};
  const std::function<void()> adds[] = {
      [] {}, [&] { lib.Add(ArmClip("a", 2, EWrapMode::Once)); }, [&] { lib.Add(ArmClip("late", 1, EWrapMode::Once)); }};
  for (size_t step = 0; step < std::size(adds); ++step) {
    adds[step]();
    for (int ask = 0; ask < 2; ++ask)
      for (const auto& names : lists) {
        SCOPED_TRACE(::testing::Message() << "after add " << step << ", ask " << ask << ", list of " << names.size());
        const AnimationLibrary::ClipList expected = OneByOne(lib, names);
        const auto list = lib.Clips(names);
        EXPECT_EQ(list->clips, expected.clips);
        EXPECT_EQ(list->names, expected.names);
        EXPECT_EQ(list->errors, expected.errors);
      }
  }
}

TEST(ClipLibrary, BrokenClipFilesAreRefusedWithFileAndPlace) {
  hammerhold::testing::TempDir dir;
  // A directory whose name looks like a clip file; it must count as no clip at all.
  std::filesystem::create_directories(dir / "folder.json");
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The expected columns follow from the text. In deep, 40 characters precede the first bracket
  // and the outer object is level 1, so the 64th bracket, at column 104, opens level 65. 1e999 is
  // too large even for a double and fails while parsing; 1e300 fits a double but not the float
  // length, so it fails later, at the field.
  for (const Case& c : {
           Case{"deep", R"({"name": "deep", "length": 1, "tracks": )" + deep + "}",
                "deep.json: line 1, column 104: nested deeper than 64 levels"},
           Case{"huge", R"({"name": "huge", "length": 1e999})", "huge.json: line 1, column 28: the number 1e999 is out of range"},
           Case{"wide", R"({"name": "wide", "length": 1e300})", "wide.json: length: expected a finite number"},
           Case{"wrap", R"({"name": "wrap", "length": 1, "wrapMode": 5})", "wrap.json: wrapMode: expected a string"},
           Case{"folder", "", "no clip named 'folder'"},
       }) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Clip reads it. The folder case has no text and writes nothing.
    if (!c.text.empty()) std::ofstream(dir / (std::string(c.name) + ".json")) << c.text;
    AnimationLibrary lib;
    lib.AddFolder(dir.Path());
    try {
      lib.Clip(c.name);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const AnimationAssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(ClipLibrary, ComponentsLoadFromSceneFilesWithTheirFields) {
  auto objects = SceneLoader::LoadText(R"({"objects": [
      {"id": "hero", "name": "Hero", "components": [
         {"type": "Animation", "clips": ["idle", "swing"], "defaultClip": "swing", "playAutomatically": false}]},
      {"id": "arm", "name": "Arm", "parent": "hero"},
      {"id": "monster", "name": "Monster", "components": [{"type": "Animator", "controller": "monster"}]}]})",
                                       "scene");
  Engine e;
  // The engine takes over the loaded objects, and only then can Find see them. It looks them up by
  // name, "Hero", while the parent link in the scene uses the id, "hero".
  e.Adopt(std::move(objects));
  auto* anim = e.Find("Hero")->GetComponent<Animation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->clips, (std::vector<std::string>{"idle", "swing"}));
  EXPECT_EQ(anim->defaultClip, "swing");
  EXPECT_FALSE(anim->playAutomatically);
  auto* animator = e.Find("Monster")->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->controller, "monster");
}

}  // namespace
