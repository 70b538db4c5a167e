#pragma once
#include <map>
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

// What Animation and Animator share: registration with the engine's
// AnimationSystem, which drives them, and the binding of clip tracks to the
// objects under this one.
class AnimatedComponent : public Component {
 public:
  // Moves the clip times on by scaled seconds and poses the objects.
  virtual void Advance(float deltaTime) = 0;
  // Poses the objects if Play, CrossFade or Stop changed anything since.
  void PoseIfChanged();
  bool HasChanged() const { return changed_; }

 protected:
  virtual void ApplyPose() = 0;
  // Called on first use: the system starts driving this component.
  void Register();
  AnimationLibrary& Library() const;
  // The system poses only those it was told of.
  void MarkChanged();
  void Posed() { changed_ = false; }
  // Adds one clip's pose at a clip-local time with a weight.
  void Blend(PoseBlender& blender, const std::shared_ptr<const AnimationClip>& clip, float localTime, float weight);
  // The player's own blender, emptied for a new pose.
  PoseBlender& Blender() {
    blender_.Clear();
    return blender_;
  }

 private:
  // The bound object of each track path; a path names the same object in every clip.
  std::map<std::string, Ref<SceneObject>> bindings_;
  // Per clip, its tracks' entries of bindings_, so a step looks up no names
  // (map nodes never move). Known by its control block, which no other clip
  // can take over, not by an address that a freed clip may leave to another.
  std::vector<std::pair<std::weak_ptr<const AnimationClip>, std::vector<Ref<SceneObject>*>>> clipBindings_;
  PoseBlender blender_;
  bool registered_ = false;
  bool changed_ = false;
};

}  // namespace engine
