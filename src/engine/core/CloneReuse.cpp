// A room's units are made and destroyed a hundred at a time. A clone that is
// destroyed whole, with its tree as Instantiate made it, keeps its objects
// and the memory of its components (their destructors have run) on a shelf
// of its original; the next clone of that original, while the original has
// the same shape, is made in them: the objects get new lives and every field
// as a fresh clone has it, the components are made anew in place. That
// spares the allocations of every object's name, child and component lists.
#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void Engine::Shape(const SceneObject& o, std::vector<uintptr_t>& out) {
  out.push_back(o.children_.size());
  out.push_back(o.components_.size());
  for (auto& c : o.components_) out.push_back(reinterpret_cast<uintptr_t>(c->Type()));
  for (auto* child : o.children_) Shape(*child, out);
}

void Engine::Discard(ShelvedClone& clone) {
  for (void* memory : clone.components) Object::operator delete(memory);
  clone.components.clear();
  clone.objects.clear();  // their component lists are empty
}

Engine::Shelf& Engine::ShelfFor(const SceneObject& original) {
  Shelf* found = nullptr;
  for (size_t i = 0; i < shelves_.size();) {
    Shelf& s = *shelves_[i];
    if (!s.original) {  // the original is gone: so is the use of its clones
      for (auto& c : s.clones) Discard(c);
      shelves_.erase(shelves_.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    if (s.original.Get() == &original) found = &s;
    ++i;
  }
  if (!found) {
    shelves_.push_back(std::make_unique<Shelf>());
    found = shelves_.back().get();
    found->original = const_cast<SceneObject*>(&original);
    found->shape = shape_;
    found->id = ++nextShelfId_;
  } else if (found->shape != shape_) {
    for (auto& c : found->clones) Discard(c);
    found->clones.clear();
    found->shape = shape_;
    found->id = ++nextShelfId_;
  }
  return *found;
}

void Engine::RecordClone(SceneObject& root, const Shelf& shelf, size_t objects, size_t components) {
  if (clones_.size() >= clonesPruneAt_) {
    // Roots destroyed inside larger trees leave their records behind.
    for (auto it = clones_.begin(); it != clones_.end();)
      it = it->second.root.Get() == it->first ? std::next(it) : clones_.erase(it);
    clonesPruneAt_ = std::max<size_t>(1024, clones_.size() * 2);
  }
  clones_[&root] = CloneRecord{&root, shelf.id, objects, components};
}

void Engine::CloneChanged(const SceneObject& inTree) {
  // A clone with a part added, taken away or moved is no longer the shape of
  // its original: every clone it lies in is.
  if (clones_.empty()) return;
  for (const SceneObject* o = &inTree; o; o = o->parent_) clones_.erase(o);
}

Engine::Shelving Engine::ShelvingOf(const SceneObject& top) {
  const auto it = clones_.find(&top);
  if (it == clones_.end()) return {top.serial_, 0, 0, nullptr};
  const CloneRecord record = it->second;
  clones_.erase(it);
  if (record.root.Get() != &top) return {top.serial_, 0, 0, nullptr};
  for (auto& s : shelves_)
    if (s->id == record.shelf) {
      const SceneObject* original = s->original.Get();
      if (!original || original->dying_ || s->clones.size() >= kShelfLimit) break;
      return {top.serial_, record.objects, record.components, s.get()};
    }
  return {top.serial_, 0, 0, nullptr};
}

void Engine::PutOnShelf(std::unique_ptr<SceneObject> object, const Shelving& where, bool first) {
  std::vector<ShelvedClone>& clones = where.shelf->clones;
  if (first) {
    clones.emplace_back();
    clones.back().objects.reserve(where.objects);
    clones.back().components.reserve(where.components);
  }
  ShelvedClone& clone = clones.back();
  // Destroyed as deleting would, in the same order, keeping the memory.
  for (auto& c : object->components_) {
    void* memory = dynamic_cast<void*>(c.get());
    Component* component = c.release();
    component->~Component();
    clone.components.push_back(memory);
  }
  object->components_.clear();
  object->transform_.SetWatcher(nullptr);
  clone.objects.push_back(std::move(object));
}

}  // namespace engine
