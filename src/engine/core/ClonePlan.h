#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// The shape of a template's tree, kept between its clones: its objects in
// the order a clone makes them (each before its children, children in
// order), with the place of each one's parent, and what a clone takes of
// a block. Only the shape is kept; names, flags, poses and fields are read
// from the template by every clone.
// An object joins or leaves a parent's children only by a change of parent
// or by its destruction, and gains components only by AddComponent; so the
// shape holds while neither epoch has moved and every object of the tree
// lives.
class ClonePlan {
 public:
  // Throws std::logic_error for a component whose type is not registered.
  explicit ClonePlan(const SceneObject& root);

  static constexpr uint32_t kNoParent = ~uint32_t(0);
  struct Part {
    const SceneObject* source;
    uint32_t parent;  // its place in Parts(), or kNoParent for the root
    // The source's life when planned, so that a dead one is seen without
    // reading it.
    uint32_t lifeSlot;
    uint32_t lifeNumber;
  };
  const std::vector<Part>& Parts() const { return parts_; }
  size_t Components() const { return components_; }
  size_t Bytes() const { return bytes_; }

  // Whether the template still has this shape.
  bool Holds() const;

 private:
  std::vector<Part> parts_;
  size_t components_ = 0;
  size_t bytes_ = 0;
  uint64_t parentEpoch_ = 0;
  uint64_t componentEpoch_ = 0;
  bool lasting_ = true;  // every object lived when planned
  mutable uint64_t livesSeen_ = 0;  // lives ended when all were last seen alive
};

}  // namespace engine
