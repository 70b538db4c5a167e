#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ClipTrack;

// A clip's track paths as a tree of the steps they share, so that binding a
// player looks each step up once however many tracks go through it:
// "Model/Legs/leg0" and "Model/Legs/leg1" share "Model" and "Legs". It holds
// names only, no objects, so every skeleton that plays the clip uses it.
class TrackPaths {
 public:
  explicit TrackPaths(const std::vector<ClipTrack>& tracks);

  static constexpr int32_t kSelf = -1;  // the animated object itself
  struct Step {
    int32_t from;      // the step before, or kSelf
    std::string name;  // of a child of the object that step reaches
  };
  // Each step comes after the one it starts from.
  const std::vector<Step>& Steps() const { return steps_; }
  // The step a track's path ends at, kSelf for the empty path.
  int32_t End(size_t track) const { return tracks_[track].end; }
  // The first track with the same path as this one: itself, unless another comes before.
  size_t FirstOfPath(size_t track) const { return tracks_[track].first; }
  bool RepeatsPath() const { return repeats_; }
  // A number for the track's path, the same for that path in every clip.
  uint32_t PathId(size_t track) const { return tracks_[track].id; }

 private:
  struct Track {
    int32_t end;
    uint32_t first;
    uint32_t id;
  };
  std::vector<Step> steps_;
  std::vector<Track> tracks_;
  bool repeats_ = false;
};

// A clip's TrackPaths, made on first use. A copy starts without: its tracks
// may still change, while a clip that is bound no longer does.
class TrackPathsMemo {
 public:
  TrackPathsMemo() = default;
  TrackPathsMemo(const TrackPathsMemo&) {}
  TrackPathsMemo& operator=(const TrackPathsMemo&) {
    paths_.reset();
    return *this;
  }

  const TrackPaths& Of(const std::vector<ClipTrack>& tracks) {
    if (!paths_) paths_ = std::make_unique<const TrackPaths>(tracks);
    return *paths_;
  }

 private:
  std::unique_ptr<const TrackPaths> paths_;
};

}  // namespace engine
