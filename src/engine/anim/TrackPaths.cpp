#include "engine/anim/TrackPaths.h"

#include <string_view>
#include <unordered_map>

#include "engine/anim/AnimationClip.h"

namespace engine {
namespace {

// Paths are numbered once for the program, so that players match a path of
// one clip with the same of another by its number. Clips belong to the main
// thread, and there are as many paths as the clips' files name.
uint32_t PathNumber(const std::string& path) {
  static std::unordered_map<std::string, uint32_t> numbers;
  return numbers.try_emplace(path, static_cast<uint32_t>(numbers.size())).first->second;
}

}  // namespace

TrackPaths::TrackPaths(const std::vector<ClipTrack>& tracks) {
  tracks_.reserve(tracks.size());
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string& path = tracks[i].path;
    size_t first = 0;
    while (tracks[first].path != path) ++first;
    if (first != i) {
      repeats_ = true;
      const Track same = tracks_[first];
      tracks_.push_back(same);
      continue;
    }
    // Split as SceneObject::FindChild splits it: "A/" is "A", "A//B" passes a child named "".
    int32_t at = kSelf;
    for (std::string_view rest = path; !rest.empty();) {
      const size_t slash = rest.find('/');
      const std::string_view name = rest.substr(0, slash);
      int32_t next = 0;
      while (next < static_cast<int32_t>(steps_.size()) && (steps_[next].from != at || steps_[next].name != name)) ++next;
      if (next == static_cast<int32_t>(steps_.size())) steps_.push_back(Step{at, std::string(name)});
      at = next;
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    tracks_.push_back(Track{at, static_cast<uint32_t>(i), PathNumber(path)});
  }
}

}  // namespace engine
