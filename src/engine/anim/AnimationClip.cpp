/*
 * Turns JSON into a checked clip and samples its tracks at clip-local times. FromJson reads
 * through Reader, which throws AnimationAssetError at the first fault, and ends with Prepare,
 * which works out the rotation arcs. For a pose, LocalTime maps the time played into the clip, and
 * SampleKept answers from the track's memo or takes a new Sample between the two keys around that
 * time. Arcs and memo both derive from the keys, so keys changed later need Prepare again.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/core/JsonText.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Checks and converts JSON values, passing along the place in the file for the message. It refers
// to the caller's label, which must outlive it.
struct Reader {
  const std::string& label;
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw AnimationAssetError(label + ": " + where + ": " + what);
  }
  float Number(const Json& j, const std::string& where) const {
    if (!j.is_number()) Fail(where, "expected a number, got " + ShownJson(j));
    // A number such as 1e300 is valid JSON but lies beyond the range of a float.
    if (!NumberFits<float>(j)) Fail(where, "expected a finite number");
    return j.get<float>();
  }
  Vec3 Vector(const Json& j, const std::string& where) const {
    if (!j.is_array() || j.size() != 3) Fail(where, "expected [x, y, z]");
    return {Number(j[0], where), Number(j[1], where), Number(j[2], where)};
  }
  Quat Rotation(const Json& j, const std::string& where) const {
    // The array's length alone picks the form: three numbers are Euler angles, four a quaternion.
    if (j.is_array() && j.size() == 3) return Euler(Vector(j, where));
    if (j.is_array() && j.size() == 4)
      return QuatFromStored(Number(j[0], where), Number(j[1], where), Number(j[2], where), Number(j[3], where));
    Fail(where, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  }
  template <class V, class F>
  std::vector<Key<V>> Keys(const Json& j, float length, const std::string& where, F&& value) const {
    if (!j.is_array()) Fail(where, "expected an array of keys");
    std::vector<Key<V>> keys;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      if (!j[i].is_object() || !j[i].contains("time") || !j[i].contains("value"))
        Fail(at, "expected {\"time\": t, \"value\": v}");
      Key<V> k{Number(j[i]["time"], at + ".time"), value(j[i]["value"], at + ".value")};
      // Needs a length that has been read and checked already.
      if (k.time < 0 || k.time > length) Fail(at, "key time outside [0, length]");
      // Strictly rising times keep the search for a key valid and the gap that interpolation
      // divides by above zero, so 0, 0.5, 0.5 is refused.
      if (!keys.empty() && k.time <= keys.back().time) Fail(at, "key times must increase");
      keys.push_back(k);
    }
    return keys;
  }
};

// The first key after t, for a t after the first key and before the last.
// Tracks have a handful of keys, which a walk finds sooner than a bisection.
template <class V>
const Key<V>* NextKey(const std::vector<Key<V>>& keys, float t) {
  constexpr size_t kWalked = 8;
  if (keys.size() > kWalked)
    return &*std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key<V>& k) { return v < k.time; });
  // The walk has no end check and relies on t lying before the last key. With keys at 0, 0.2 and
  // 0.5, a t of exactly 0.2 moves on to the key at 0.5.
  const Key<V>* next = keys.data() + 1;
  while (!(t < next->time)) ++next;
  return next;
}

// The two keys around t and how far t lies between them.
template <class V, class Mix>
V Interpolate(const std::vector<Key<V>>& keys, float t, Mix&& mix) {
  // Times outside the keys hold the nearest end value. This also settles a track with a single
  // key, so NextKey is reached only with two or more.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const Key<V>* next = NextKey(keys, t);
  const Key<V>* prev = next - 1;
  // With keys at 0.2 and 0.6, a t of 0.3 gives 0.25.
  const float f = (t - prev->time) / (next->time - prev->time);
  return mix(prev->value, next->value, f);
}

// As glm::slerp(from, to, f) decides and computes it, with what depends on
// the two keys alone taken from the arc.
KeyArc ArcBetween(const Quat& from, const Quat& to) {
  KeyArc arc;
  arc.to = to;
  float cosTheta = glm::dot(from, to);
  // A quaternion and its negative are the same rotation, so a negative dot product means the other
  // sign is nearer: -0.5 becomes 0.5, an arc of 60 degrees instead of 120.
  if (cosTheta < 0) {
    arc.to = -to;
    cosTheta = -cosTheta;
  }
  // Near a cosine of 1 the sine goes to 0, and Slerp would divide by it.
  arc.straight = cosTheta > 1 - glm::epsilon<float>();
  if (!arc.straight) {
    arc.angle = std::acos(cosTheta);
    arc.sinAngle = std::sin(arc.angle);
  }
  return arc;
}

Quat Slerp(const Quat& from, const KeyArc& arc, float f) {
  const Quat& z = arc.to;
  if (arc.straight)
    return Quat(glm::mix(from.w, z.w, f), glm::mix(from.x, z.x, f), glm::mix(from.y, z.y, f), glm::mix(from.z, z.z, f));
  // Halfway along a 60 degree arc both ends weigh sin 30 / sin 60, about 0.577.
  return (std::sin((1 - f) * arc.angle) * from + std::sin(f * arc.angle) * z) / arc.sinAngle;
}

// Holds the ends as Interpolate does, but needs the index of the earlier key to pick its arc.
Quat SampleRotation(const ClipTrack& track, float t) {
  const auto& keys = track.rotation;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const Key<Quat>* next = NextKey(keys, t);
  const Key<Quat>* prev = next - 1;
  const float f = (t - prev->time) / (next->time - prev->time);
  // Arc i runs from key i to key i + 1, so three keys need two arcs. Only the count is compared: a
  // key value changed without Prepare would still use the old arc.
  if (track.arcs.size() + 1 == keys.size()) return Slerp(prev->value, track.arcs[static_cast<size_t>(prev - keys.data())], f);
  return Slerp(prev->value, ArcBetween(prev->value, next->value), f);
}

// std::fmod(time, length), which is exact, as cheaply as a division: for a
// time past 0 and below 2^24 lengths, the multiple of the length taken off
// and what is left are exact in doubles, and what is left is a float.
float LoopTime(float time, float length) {
  // Written as a negation so that NaN goes to fmod too, along with zero, negative and very large
  // times.
  if (!(time > 0 && length > 0 && time < length * 16777216.0f)) return std::fmod(time, length);
  const double l = length;
  double left = time - std::floor(time / l) * l;
  // The rounded quotient can land on the wrong side of a whole number, which leaves the remainder
  // one length off. Normally nothing is corrected: time 1.25 at length 0.5 takes off two lengths
  // and leaves 0.25.
  if (left < 0) left += l;
  else if (left >= l) left -= l;
  return static_cast<float>(left);
}

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

}  // namespace

const KeptSample* SampleMemo::Find(float time) const {
  if (!entries_) return nullptr;
  const Entry& e = (*entries_)[Slot(Bits(time))];
  // Different times can share a slot, so the bits must match as well. An unused entry has the bits
  // of time 0, which is why `filled` is tested.
  return e.filled && e.time == Bits(time) ? &e.kept : nullptr;
}

// Replaces whatever the slot held, so a returned reference is good only until another time lands
// in that slot or the memo is cleared.
const KeptSample& SampleMemo::Keep(float time, const TrackSample& sample) {
  if (!entries_) entries_ = std::make_unique<std::array<Entry, kEntries>>();
  Entry& e = (*entries_)[Slot(Bits(time))];
  e = Entry{Bits(time), true, KeptSample{sample}};
  if (sample.rotation) e.kept.unitRotation = glm::normalize(*sample.rotation);
  return e.kept;
}

void AnimationClip::Prepare() {
  for (ClipTrack& track : tracks) {
    track.memo.Clear();
    track.arcs.clear();
    // Tracks with no rotation key or just one get no arcs.
    for (size_t i = 1; i < track.rotation.size(); ++i)
      track.arcs.push_back(ArcBetween(track.rotation[i - 1].value, track.rotation[i].value));
  }
}

AnimationClip AnimationClip::FromJson(const Json& j, const std::string& label) {
  Reader r{label};
  if (!j.is_object()) r.Fail("clip", "expected an object");
  AnimationClip clip;
  if (!j.contains("name") || !j["name"].is_string()) r.Fail("name", "expected a string");
  clip.name = j["name"].get<std::string>();
  if (!j.contains("length")) r.Fail("length", "missing");
  clip.length = r.Number(j["length"], "length");
  if (clip.length <= 0) r.Fail("length", "must be above 0");
  // Checked before `value`, which would throw the JSON library's own exception for a wrong type,
  // without the label.
  if (j.contains("wrapMode") && !j["wrapMode"].is_string()) r.Fail("wrapMode", "expected a string");
  const std::string wrap = j.value("wrapMode", std::string("once"));
  if (wrap == "once") clip.wrapMode = EWrapMode::Once;
  else if (wrap == "loop") clip.wrapMode = EWrapMode::Loop;
  else if (wrap == "clamp") clip.wrapMode = EWrapMode::Clamp;
  else r.Fail("wrapMode", "expected \"once\", \"loop\" or \"clamp\", got \"" + wrap + "\"");

  const Json& tracks = j.contains("tracks") ? j["tracks"] : Json::array();
  if (!tracks.is_array()) r.Fail("tracks", "expected an array");
  std::set<std::string> paths;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string at = "tracks[" + std::to_string(i) + "]";
    const Json& t = tracks[i];
    if (!t.is_object() || !t.contains("path") || !t["path"].is_string()) r.Fail(at + ".path", "expected a string");
    ClipTrack track;
    track.path = t["path"].get<std::string>();
    // One track per path, so a file cannot give an object two tracks by repeating its name.
    if (!paths.insert(track.path).second) r.Fail(at + ".path", "two tracks for '" + track.path + "'");
    if (t.contains("position"))
      track.position = r.Keys<Vec3>(t["position"], clip.length, at + ".position",
                                    [&](const Json& v, const std::string& w) { return r.Vector(v, w); });
    if (t.contains("rotation"))
      track.rotation = r.Keys<Quat>(t["rotation"], clip.length, at + ".rotation",
                                    [&](const Json& v, const std::string& w) { return r.Rotation(v, w); });
    clip.tracks.push_back(std::move(track));
  }
  clip.Prepare();
  return clip;
}

TrackSample AnimationClip::Sample(const ClipTrack& track, float t) const {
  TrackSample s;
  if (!track.position.empty())
    s.position = Interpolate(track.position, t, [](const Vec3& a, const Vec3& b, float f) { return glm::mix(a, b, f); });
  // A part without keys stays empty in the sample, which differs from a zero position or an
  // identity rotation.
  if (!track.rotation.empty()) s.rotation = SampleRotation(track, t);
  return s;
}

const KeptSample& AnimationClip::SampleKept(const ClipTrack& track, float t) const {
  if (const KeptSample* kept = track.memo.Find(t)) return *kept;
  return track.memo.Keep(t, Sample(track, t));
}

float AnimationClip::LocalTime(float time, bool loop) const {
  if (loop) {
    const float t = LoopTime(time, length);
    // The remainder keeps the sign of the time: at length 2, -0.5 stays -0.5 and becomes 1.5 here.
    return t < 0 ? t + length : t;
  }
  // Once and Clamp both hold the ends, so 3 seconds into a clip of length 2 samples at 2; looped,
  // it would sample at 1.
  return std::clamp(time, 0.0f, length);
}

}  // namespace engine
