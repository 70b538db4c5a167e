#include "engine/core/ClonePlan.h"

#include <stdexcept>
#include <string>

#include "engine/core/FieldRegistry.h"

namespace engine {

ClonePlan::ClonePlan(const SceneObject& root)
    : parentEpoch_(SceneObject::ParentEpoch()),
      componentEpoch_(SceneObject::ComponentEpoch()),
      livesSeen_(detail::livesEnded) {
  auto visit = [&](auto& self, const SceneObject& o, uint32_t parent) -> void {
    const auto at = static_cast<uint32_t>(parts_.size());
    // A dead object's slot may pass to a new one with the same number.
    lasting_ = lasting_ && o.IsAlive();
    parts_.push_back({&o, parent, o.LifeSlot(), detail::lifeNumbers[o.LifeSlot()]});
    // What Instantiate takes of the block for the object, its lists and its components.
    bytes_ += detail::BlockShare(sizeof(SceneObject), alignof(SceneObject));
    const auto& components = o.Components();
    components_ += components.size();
    if (!components.empty()) bytes_ += std::remove_reference_t<decltype(components)>::BlockShare(components.size());
    if (o.ChildCount() > 0) bytes_ += std::remove_reference_t<decltype(o.Children())>::BlockShare(o.ChildCount());
    for (auto& c : components) {
      if (!c->Type())
        throw std::logic_error("Instantiate: a component on '" + o.Name() + "' has no registered type");
      bytes_ += detail::BlockShare(c->Type()->size, c->Type()->align);
    }
    for (const SceneObject* child : o.Children()) self(self, *child, at);
  };
  visit(visit, root, kNoParent);
}

bool ClonePlan::Holds() const {
  if (!lasting_ || parentEpoch_ != SceneObject::ParentEpoch() || componentEpoch_ != SceneObject::ComponentEpoch()) return false;
  if (livesSeen_ == detail::livesEnded) return true;
  for (const Part& p : parts_)
    if (detail::lifeNumbers[p.lifeSlot] != p.lifeNumber) return false;
  livesSeen_ = detail::livesEnded;
  return true;
}

}  // namespace engine
