#pragma once
// A clip asset: key frames for the local pose of named objects under the
// animated one. JSON, in assets/clips/<name>.json:
//   {"name": "swing", "length": 0.5, "wrapMode": "once",
//    "tracks": [{"path": "Arm",
//                "position": [{"time": 0, "value": [0, 1, 0]}],
//                "rotation": [{"time": 0, "value": [0, 0, 0]},
//                             {"time": 0.5, "value": [90, 0, 0]}]}]}
// A path is relative to the animated object ("" is the object itself).
// Rotation values are Euler degrees [x, y, z] or a quaternion [x, y, z, w];
// neighbouring keys are slerped, so they take the short way round and should
// be less than 180 degrees apart.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/TrackPaths.h"
#include "engine/anim/VolumeHints.h"
#include "engine/core/Math.h"

namespace engine {

// Once: the clip stops at its end. Loop: it starts over. Clamp: it holds its
// last frame and goes on playing until stopped.
enum class EWrapMode { Once, Loop, Clamp };

// A clip or controller file that cannot be used; the message names file and place.
class AnimationAssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class V>
struct Key {
  float time = 0;
  V value{};
};

// What every slerp between two neighbouring rotation keys shares, worked out
// once: the far key on the short way round and the angle between them.
struct KeyArc {
  Quat to;
  float angle = 0;
  float sinAngle = 0;
  bool straight = false;  // too near for an arc: mixed linearly
};

// The pose one track asks for at some time; a part without keys is left alone.
struct TrackSample {
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
};

// A sample as a memo keeps it: with its rotation normalised as a pose sets
// it, which every player posing it would otherwise work out again.
struct KeptSample {
  TrackSample sample;
  Quat unitRotation{1, 0, 0, 0};  // glm::normalize(*sample.rotation), when there is one
};

// What a track gave at the times asked for lately. All the players that
// started a clip in the same frame have the same clip time to the bit, so in
// a crowd most samples were taken already. Starts empty, and so does a copy:
// it belongs to the keys it was filled from.
class SampleMemo {
 public:
  SampleMemo() = default;
  SampleMemo(const SampleMemo&) {}
  SampleMemo& operator=(const SampleMemo&) {
    entries_.reset();
    return *this;
  }

  // The sample kept for exactly this time, or null.
  const KeptSample* Find(float time) const;
  const KeptSample& Keep(float time, const TrackSample& sample);
  void Clear() { entries_.reset(); }

 private:
  static constexpr size_t kEntries = 64;
  struct Entry {
    uint32_t time = 0;  // its bits
    bool filled = false;
    KeptSample kept;
  };
  static size_t Slot(uint32_t time) { return (time * 2654435761u) >> 26; }
  std::unique_ptr<std::array<Entry, kEntries>> entries_;
};

struct ClipTrack {
  std::string path;
  std::vector<Key<Vec3>> position;
  std::vector<Key<Quat>> rotation;
  // One per pair of rotation keys when the clip was prepared (clips read
  // from files are); without them each sample works them out.
  std::vector<KeyArc> arcs;
  mutable SampleMemo memo;  // for SampleKept
  mutable VolumeHints volumes;  // for the players that bind it, on one thread
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;
  EWrapMode wrapMode = EWrapMode::Once;
  std::vector<ClipTrack> tracks;

  static AnimationClip FromJson(const nlohmann::json& j, const std::string& label);
  // Works out the arcs between the rotation keys of every track.
  void Prepare();

  // Samples at a clip-local time in [0, length] (see LocalTime).
  TrackSample Sample(const ClipTrack& track, float localTime) const;
  // The same, kept for the next player that asks at the same time. Only for
  // clips that no longer change (those a library hands out), on one thread.
  const KeptSample& SampleKept(const ClipTrack& track, float localTime) const;
  // Where on the time line a clip that has played `time` seconds is, for
  // its own wrap mode, or looped when `loop` says so.
  float LocalTime(float time, bool loop) const;
  float LocalTime(float time) const { return LocalTime(time, wrapMode == EWrapMode::Loop); }
  // The tree of the tracks' paths, worked out on first use: only for clips
  // that no longer change, on one thread, as SampleKept.
  const TrackPaths& Paths() const { return paths_.Of(tracks); }

 private:
  mutable TrackPathsMemo paths_;
};

}  // namespace engine
