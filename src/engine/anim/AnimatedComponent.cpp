#include "engine/anim/AnimatedComponent.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// What a posed object's own shape may reach beyond its origin.
constexpr float kLimb = 2;

// Names of bones are short and tell apart siblings mostly by their length
// or their end ("leg0", "leg1", "ArmL", "ArmR"), which a call of memcmp
// would take longer to find.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return false;
  return true;
}

// Moves whenever any object changes its parent or name: both epochs only grow.
uint64_t NamingEpoch() { return SceneObject::ParentEpoch() + SceneObject::NameEpoch(); }

}  // namespace

Vec3 AnimatedComponent::BoundsCentre() const { return GetTransform().Position(); }

// Hit volumes are looked for once, when a track is bound: they come with the
// model, not later.
void AnimatedComponent::Bound(SceneObject& target, const ClipTrack& track, bool& carriesVolume, const Vec3& centre) {
  carriesVolume = track.volumes.CarriesVolume(target);
  reach_ = std::max(reach_, Distance(target.GetTransform().Position(), centre) + kLimb);
}

void AnimatedComponent::PrefetchLinks() const {
  __builtin_prefetch(&GetTransform());
  __builtin_prefetch(last_.tracks);
}

void AnimatedComponent::Hint(const ClipBinding& binding) {
  hints_.all = hints_.volumes = 0;
  for (bool volume : {true, false})
    for (const Binding& b : binding.tracks) {
      const SceneObject* target = b.target.Get();
      if (!target || b.carriesVolume != volume || hints_.all == BoneHints::kBones) continue;
      hints_.bone[hints_.all++] = &target->GetTransform();
      if (volume) hints_.volumes = hints_.all;
    }
}

void AnimatedComponent::PoseIfChanged() {
  if (changed_) ApplyPose();
  changed_ = false;
}

void AnimatedComponent::MarkChanged() {
  if (changed_) return;
  changed_ = true;
  Register();
  System().Changed(*this);
}

void AnimatedComponent::Register() {
  if (registered_) return;
  registered_ = true;
  System().Add(*this);
}

AnimationSystem& AnimatedComponent::System() const {
  if (!system_) system_ = &GetEngine().System<AnimationSystem>();
  return *system_;
}

AnimationLibrary& AnimatedComponent::Library() const { return System().Library(); }

AnimatedComponent::BoundClip& AnimatedComponent::FindBinding(const std::shared_ptr<const AnimationClip>& shared) {
  auto it = std::find_if(clipBindings_.begin(), clipBindings_.end(), [&](const ClipBinding& c) {
    return !c.clip.owner_before(shared) && !shared.owner_before(c.clip);
  });
  if (it == clipBindings_.end()) {
    std::erase_if(clipBindings_, [](const ClipBinding& c) { return c.clip.expired(); });
    if (clipBindings_.capacity() == 0) clipBindings_.reserve(kClipsHeld);
    ClipBinding binding{shared, {}};
    Bind(binding, *shared);
    clipBindings_.push_back(std::move(binding));
    it = clipBindings_.end() - 1;
  }
  lastClip_ = shared;
  Hint(*it);
  last_ = BoundClip{it->tracks.data(), it->shared,
                    std::any_of(it->tracks.begin(), it->tracks.end(), [](const Binding& b) { return b.carriesVolume; })};
  return last_;
}

// Most clips have a handful of steps, held here without an allocation.
struct AnimatedComponent::StepObjects {
  struct Found {
    SceneObject* object;
    bool looked;
  };
  static constexpr size_t kHeld = 16;
  explicit StepObjects(size_t steps) : more(steps > kHeld ? steps : 0), at(steps > kHeld ? more.data() : held) {
    std::fill(at, at + steps, Found{nullptr, false});
  }
  Found held[kHeld];
  std::vector<Found> more;
  Found* at;
};

SceneObject* AnimatedComponent::Reach(const TrackPaths& paths, int32_t step, StepObjects& found) {
  if (step == TrackPaths::kSelf) return &GameObject();
  StepObjects::Found& f = found.at[step];
  if (!f.looked) {
    f.looked = true;
    const TrackPaths::Step& s = paths.Steps()[static_cast<size_t>(step)];
    // The first child of that name, as SceneObject::FindChild takes it.
    if (SceneObject* from = Reach(paths, s.from, found))
      for (SceneObject* child : from->Children())
        if (SameName(child->Name(), s.name)) {
          f.object = child;
          break;
        }
  }
  return f.object;
}

uint32_t AnimatedComponent::PathEntry(uint32_t path, size_t known) {
  for (size_t i = 0; i < known; ++i)
    if (paths_[i].path == path) return static_cast<uint32_t>(i);
  paths_.emplace_back(path);
  return static_cast<uint32_t>(paths_.size() - 1);
}

// Binds each track to the object of its path, looked up again if that one
// is gone and no other clip found it since.
void AnimatedComponent::Bind(ClipBinding& binding, const AnimationClip& clip) {
  const TrackPaths& paths = clip.Paths();
  // Entries added for this clip have paths of their own: paths tells its repeats.
  const size_t known = paths_.size();
  StepObjects found(paths.Steps().size());
  const Vec3 centre = BoundsCentre();
  binding.shared = paths.RepeatsPath();
  binding.tracks.reserve(clip.tracks.size());
  paths_.reserve(known + clip.tracks.size());
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const size_t first = paths.FirstOfPath(i);
    const uint32_t entry = first != i ? binding.tracks[first].path : PathEntry(paths.PathId(i), known);
    Look(paths_[entry], paths, i, found);
    Binding& b = binding.tracks.emplace_back(Binding{paths_[entry].target, entry, false});
    SceneObject* target = b.target.Get();
    if (!target) continue;
    Bound(*target, clip.tracks[i], b.carriesVolume, centre);
    for (size_t k = 0; k < i && !binding.shared; ++k) binding.shared = binding.tracks[k].target.Get() == target;
  }
}

bool AnimatedComponent::PathBinding::StillMissing() const { return missedAt == NamingEpoch() && reached.Get(); }

void AnimatedComponent::Look(PathBinding& entry, const TrackPaths& paths, size_t track, StepObjects& found) {
  if (entry.target.Get() || entry.StillMissing()) return;
  int32_t step = paths.End(track);
  entry.target = Reach(paths, step, found);
  if (entry.target.Get()) return;
  while (step != TrackPaths::kSelf && !found.at[step].object) step = paths.Steps()[static_cast<size_t>(step)].from;
  entry.reached = step == TrackPaths::kSelf ? &GameObject() : found.at[step].object;
  entry.missedAt = NamingEpoch();
}

// A track whose object is gone or was never there, bound again to what its
// path names now.
SceneObject* AnimatedComponent::Rebind(Binding& b, const AnimationClip& clip, size_t track) {
  PathBinding& entry = paths_[b.path];
  if (!entry.target.Get() && !entry.StillMissing()) {
    const TrackPaths& paths = clip.Paths();
    StepObjects found(paths.Steps().size());
    Look(entry, paths, track, found);
  }
  b.target = entry.target;
  SceneObject* target = b.target.Get();
  if (target) Bound(*target, clip.tracks[track], b.carriesVolume, BoundsCentre());
  return target;
}

template <class Put>
void AnimatedComponent::Sample(BoundClip& binding, const AnimationClip& clip, float localTime, Put&& put) {
  if (!posingAll_ && !binding.anyVolume) return;
  // The tracks passed over carry none, and a track bound again may have
  // gained or lost one.
  bool anyVolume = false;
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    Binding& b = binding.tracks[i];
    if (!posingAll_ && !b.carriesVolume) continue;
    if (SceneObject* target = Target(b, clip, i)) put(*target, clip.SampleKept(clip.tracks[i], localTime));
    anyVolume = anyVolume || b.carriesVolume;
  }
  binding.anyVolume = anyVolume;
}

void AnimatedComponent::Blend(PoseBlender& blender, const std::shared_ptr<const AnimationClip>& clip, float localTime,
                              float weight) {
  Sample(BindingOf(clip), *clip, localTime,
         [&](SceneObject& target, const KeptSample& kept) { blender.Add(target, kept.sample, weight); });
}

void AnimatedComponent::Pose(const std::shared_ptr<const AnimationClip>& clip, float localTime) {
  BoundClip& binding = BindingOf(clip);
  // Two tracks on one object must be gathered before anything is written. Blend asks for the same
  // clip again and gets this remembered binding back.
  if (binding.shared) {
    PoseBlender& blender = Blender();
    Blend(blender, clip, localTime, 1);
    blender.Apply();
    return;
  }
  Sample(binding, *clip, localTime, [](SceneObject& target, const KeptSample& kept) { PoseBlender::Set(target, kept); });
}

}  // namespace engine
