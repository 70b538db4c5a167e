#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"

namespace engine {

static_assert(sizeof(SceneObject) <= 192, "a scene object takes three cache lines");

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::SceneObject(const SceneObject& original, CopyTag)
    : activeSelf_(original.activeSelf_), name_(original.name_), transform_(*this) {
  // A new transform has no watcher to tell: one stamp for the three.
  transform_.localPosition_ = original.transform_.localPosition_;
  transform_.localScale_ = original.transform_.localScale_;
  transform_.SetLocalRotation(original.transform_.localRotation_);
}

SceneObject::~SceneObject() {
  EndLife();
  // Reset in place, front to back, so each component dies while the object's other members still
  // exist.
  for (auto& c : components_) c.reset();
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsDescendantOf(*this)))
    throw std::invalid_argument("SetParent: '" + Name() + "' cannot be its own ancestor");
  const Vec3 pos = transform_.Position();
  const Quat rot = transform_.Rotation();
  const Vec3 scale = transform_.LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  Link(parent);
  ++detail::hierarchyEpoch;
  ++parentEpoch_;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    const Vec3 ps = parent_ ? parent_->transform_.LossyScale() : Vec3(1);
    transform_.SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                              ps.z != 0 ? scale.z / ps.z : scale.z});
  }
  transform_.Moved();
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto* c : at->children_)
      if (c->Name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  if (!c.type_) c.type_ = TypeRegistry::Instance().Find(typeid(c));
  // Shifted by one because key 0 marks an unregistered type, which As answers with a plain
  // dynamic_cast.
  if (c.type_) c.typeKey_ = static_cast<uint32_t>(c.type_->index + 1);
  components_.push_back(std::move(component));
  ++componentEpoch_;
  if (engine_) engine_->RegisterComponent(c);
  return c;
}

}  // namespace engine
