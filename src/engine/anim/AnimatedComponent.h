#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseBlender.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationLibrary;
class AnimationSystem;

// What Animation and Animator share: registration with the engine's
// AnimationSystem, which drives them, and the binding of clip tracks to the
// objects under this one.
class AnimatedComponent : public Component {
 public:
  // Moves the clip times on by scaled seconds and poses the objects.
  virtual void Advance(float deltaTime) = 0;
  // An Advance reads a chain of memory: this player, then its object's
  // transform, what its lines point to and the transforms of the bones it
  // turns (through hints its lines hold). A battle's players do not fit
  // the cache, so the system fetches each link a few players ahead, the
  // next link once the last has come.
  void PrefetchOwnLines() const {
    const char* at = reinterpret_cast<const char*>(this);
    for (int line = 0; line < kOwnLines; ++line) __builtin_prefetch(at + 64 * line);
  }
  virtual void PrefetchLinks() const;
  // The bones of the clip posed last, which the next pose most likely turns:
  // all of them if it poses all, as it did last time or as `all` foresees,
  // else those that carry a hit volume.
  [[gnu::always_inline]] void PrefetchBones(bool all) const {
    const int bones = all || posingAll_ ? hints_.all : hints_.volumes;
    for (int k = 0; k < bones; ++k) __builtin_prefetch(hints_.bone[k], 1);
  }
  // Poses the objects if Play, CrossFade or Stop changed anything since.
  void PoseIfChanged();
  bool HasChanged() const { return changed_; }

  // A sphere round this object that holds every object it poses, as far as
  // they have been bound, for telling whether a camera sees them.
  Vec3 BoundsCentre() const;
  float BoundsRadius() const { return reach_; }
  // While false, poses leave alone the objects that carry no hit volume (a
  // collider on them or below them): nobody looks at those, and nothing
  // else reads them. Set by the system every frame.
  void SetPosingAll(bool all) { posingAll_ = all; }

 protected:
  // What an Advance reads of the player itself lies within these lines from its start.
  static constexpr int kOwnLines = 5;
  virtual void ApplyPose() = 0;
  // Called on first use: the system starts driving this component.
  void Register();
  AnimationLibrary& Library() const;
  // The engine's, found once: systems are never taken away.
  AnimationSystem& System() const;
  // The system poses only those it was told of.
  void MarkChanged();
  void Posed() { changed_ = false; }
  // Adds one clip's pose at a clip-local time with a weight.
  void Blend(PoseBlender& blender, const std::shared_ptr<const AnimationClip>& clip, float localTime, float weight);
  // Poses one clip alone at full weight straight onto the objects, as the
  // blender would leave them, without gathering its samples first.
  void Pose(const std::shared_ptr<const AnimationClip>& clip, float localTime);
  // The player's own blender, emptied for a new pose.
  PoseBlender& Blender() {
    blender_.Clear();
    return blender_;
  }

 private:
  struct Binding {
    Ref<SceneObject> target;  // a copy of its path's entry of paths_, so a pose reads no other list
    uint32_t path;            // that entry
    bool carriesVolume;       // when it was bound
  };
  // Per clip, the objects its tracks pose, so a step looks up no names.
  // Known by its control block, which no other clip can take over, not by
  // an address that a freed clip may leave to another.
  struct ClipBinding {
    std::weak_ptr<const AnimationClip> clip;
    std::vector<Binding> tracks;
    bool shared = false;  // two tracks pose one object, so only the blender can mix them
  };
  // What a pose needs of a clip's binding, kept with the player for the clip
  // it posed last, so a step reads no list of bindings. The tracks stay where
  // they are while their binding lives; only FindBinding adds or drops one.
  struct BoundClip {
    Binding* tracks = nullptr;
    bool shared = false;
    // Whether a track may carry a hit volume: false only when none does, so
    // a pose of the volumes alone has nothing to do.
    bool anyVolume = true;
  };
  // The bound object of a track path; a path names the same object in every clip.
  struct PathBinding {
    explicit PathBinding(uint32_t p) : path(p) {}
    uint32_t path;  // TrackPaths::PathId
    Ref<SceneObject> target;
    // A path that named nothing keeps the deepest object it reached and the
    // epoch of then (see NamingEpoch): while that object lives and no object
    // changed its parent or name, no object can have come to end the path.
    Ref<SceneObject> reached;
    uint64_t missedAt = 0;
    bool StillMissing() const;
  };
  void Bound(SceneObject& target, const ClipTrack& track, bool& carriesVolume, const Vec3& centre);
  BoundClip& BindingOf(const std::shared_ptr<const AnimationClip>& clip) {
    if (!lastClip_.owner_before(clip) && !clip.owner_before(lastClip_)) return last_;
    return FindBinding(clip);
  }
  BoundClip& FindBinding(const std::shared_ptr<const AnimationClip>& clip);
  void Bind(ClipBinding& binding, const AnimationClip& clip);
  // The entry of paths_ for a path, looked for among the first `known` ones, else added.
  uint32_t PathEntry(uint32_t path, size_t known);
  // The object a step of a clip's paths reaches from this one, looked up
  // once a binding however many tracks pass it.
  struct StepObjects;
  SceneObject* Reach(const TrackPaths& paths, int32_t step, StepObjects& found);
  // Binds a path entry to what a track's path names now, unless it is bound
  // or still names nothing.
  void Look(PathBinding& entry, const TrackPaths& paths, size_t track, StepObjects& found);
  // The object a track poses, bound again if the one it had is gone.
  SceneObject* Target(Binding& binding, const AnimationClip& clip, size_t track) {
    if (SceneObject* target = binding.target.Get()) return target;
    return Rebind(binding, clip, track);
  }
  SceneObject* Rebind(Binding& binding, const AnimationClip& clip, size_t track);
  // Calls put(object, kept sample) for each track of the clip that has an object to pose.
  template <class Put>
  void Sample(BoundClip& binding, const AnimationClip& clip, float localTime, Put&& put);

  // What only binding reads comes first, so that what every pose reads lies
  // side by side with what the clip player reads after it.
  std::vector<ClipBinding> clipBindings_;
  std::vector<PathBinding> paths_;
  // Most players bind a few clips: room for them from the first.
  static constexpr size_t kClipsHeld = 4;
  PoseBlender blender_;
  float reach_ = 0;
  bool posingAll_ = true;
  bool registered_ = false;
  bool changed_ = false;
  mutable AnimationSystem* system_ = nullptr;
  std::weak_ptr<const AnimationClip> lastClip_;  // empty until the first pose
  BoundClip last_;
  // Where the transforms of the bones of the clip posed last lie, which the
  // next pose most likely turns: only asked for, never read through, so one
  // gone since does no harm. Those that carry a hit volume come first.
  struct BoneHints {
    static constexpr int kBones = 4;
    const void* bone[kBones] = {};
    uint8_t all = 0, volumes = 0;
  };
  void Hint(const ClipBinding& binding);
  BoneHints hints_;
};

}  // namespace engine
