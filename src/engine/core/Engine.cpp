#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace {

// A failing callback is logged and the frame goes on, as the game expects
// of its engine.
template <class F>
void Guarded(const Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + (c.Type() ? c.Type()->name : "component") + " on '" +
               c.GameObject().Name() + "' failed: " + e.what());
  }
}

constexpr double kStepEpsilon = 1e-9;

}  // namespace

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)) {}

Engine::~Engine() { Clear(); }

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  auto at = std::upper_bound(systems_.begin(), systems_.end(), system->Order(),
                             [](int order, const auto& s) { return order < s->Order(); });
  systems_.insert(at, std::move(system));
}

void Engine::Frame(double realSeconds) {
  ++time.frameCount_;
  time.unscaledDeltaTime_ = static_cast<float>(realSeconds);
  time.unscaledElapsed_ += realSeconds;
  const double scaled = std::min<double>(realSeconds * time.timeScale_, Time::kMaxFrameTime);
  time.deltaTime_ = static_cast<float>(scaled);
  time.elapsed_ += scaled;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ProcessInput(*this);

  time.accumulator_ += scaled;
  while (time.accumulator_ + kStepEpsilon >= time.fixedDeltaTime_ && time.fixedDeltaTime_ > 0) {
    time.accumulator_ -= time.fixedDeltaTime_;
    FixedStep();
  }

  RunPendingStarts();
  ForEachLive(updated_, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
  RunRoutines();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame(*this);

  RunDestructions(false);
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    pendingScene_ = -1;
    LoadScene(index);
  }

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);
}

void Engine::FixedStep() {
  time.inFixedStep_ = true;
  RunPendingStarts();
  ForEachLive(fixedUpdated_, [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(*this, time.fixedDeltaTime_);
  time.inFixedStep_ = false;
}

template <class F>
void Engine::ForEachLive(const std::vector<Component*>& list, F&& callback) {
  // Components added meanwhile wait for their Start; indices stay valid
  // because removal happens only at the end of the frame.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->started_ && c->IsAlive() && c->IsActiveAndEnabled()) callback(*c);
  }
}

void Engine::RunPendingStarts() {
  bool startedAny = false;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c->IsAlive() || c->started_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    startedAny = true;
    Guarded(*c, "Start", [&] { c->Start(); });
  }
  if (startedAny)
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->started_; }),
                        pendingStart_.end());
}

void Engine::RegisterComponent(Component& c) {
  components_.push_back(&c);
  if (!c.Type() || c.Type()->hasUpdate) updated_.push_back(&c);
  if (!c.Type() || c.Type()->hasFixedUpdate) fixedUpdated_.push_back(&c);
  pendingStart_.push_back(&c);
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(std::move(name));
  SceneObject& o = *owned;
  o.engine_ = this;
  objects_.push_back(std::move(owned));
  if (parent) o.SetParent(parent, false);
  return o;
}

void Engine::Adopt(std::vector<std::unique_ptr<SceneObject>> objects) {
  for (auto& o : objects) {
    o->engine_ = this;
    for (auto& c : o->components_) RegisterComponent(*c);
    objects_.push_back(std::move(o));
  }
}

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
  CloneMap map;
  std::vector<std::unique_ptr<SceneObject>> staged;
  std::vector<std::pair<const Component*, Component*>> pairs;

  // First the objects and empty components, so that every Ref can be remapped.
  auto copyTree = [&](auto& self, const SceneObject& src, SceneObject* copyParent) -> SceneObject* {
    auto owned = std::make_unique<SceneObject>(src.Name());
    SceneObject* dst = owned.get();
    dst->activeSelf_ = src.activeSelf_;
    dst->transform_.SetLocalPosition(src.transform_.LocalPosition());
    dst->transform_.SetLocalRotation(src.transform_.LocalRotation());
    dst->transform_.SetLocalScale(src.transform_.LocalScale());
    if (copyParent) {
      dst->parent_ = copyParent;
      copyParent->children_.push_back(dst);
    }
    map.copies[&src] = dst;
    staged.push_back(std::move(owned));
    for (auto& c : src.components_) {
      if (!c->Type())
        throw std::logic_error("Instantiate: a component on '" + src.Name() + "' has no registered type");
      auto copy = c->Type()->Create();
      map.copies[c.get()] = copy.get();
      pairs.emplace_back(c.get(), copy.get());
      copy->owner_ = dst;
      dst->components_.push_back(std::move(copy));
    }
    for (auto* child : src.children_) self(self, *child, dst);
    return dst;
  };
  SceneObject* root = copyTree(copyTree, original, nullptr);
  for (auto& [src, dst] : pairs) {
    for (auto& f : src->Type()->fields) f.copy(*src, *dst, map);
    dst->SetEnabled(src->Enabled());
  }
  root->transform_.SetLocalPosition(original.transform_.Position());
  root->transform_.SetLocalRotation(original.transform_.Rotation());
  root->transform_.SetLocalScale(original.transform_.LossyScale());
  Adopt(std::move(staged));
  if (parent) root->SetParent(parent, true);
  return *root;
}

void Engine::Destroy(Ref<SceneObject> object, float delaySeconds) {
  SceneObject* o = object.Get();
  if (!o) throw std::logic_error("Destroy: the object is already gone");
  const double at = delaySeconds <= 0 ? -std::numeric_limits<double>::infinity() : time.elapsed_ + delaySeconds;
  if (!o->destroying_ || at < o->destroyAt_) o->destroyAt_ = at;
  o->destroying_ = true;
  anyDestroying_ = true;
}

void Engine::RunDestructions(bool everything) {
  if (!anyDestroying_ && !everything) return;
  std::unordered_set<SceneObject*> dying;
  auto markTree = [&](auto& self, SceneObject* o) -> void {
    if (!dying.insert(o).second) return;
    for (auto* c : o->children_) self(self, c);
  };
  bool stillPending = false;
  for (auto& o : objects_) {
    if (everything || (o->destroying_ && o->destroyAt_ <= time.elapsed_)) markTree(markTree, o.get());
    else if (o->destroying_) stillPending = true;
  }
  anyDestroying_ = stillPending;
  if (dying.empty()) return;

  for (auto& o : objects_) {
    if (!dying.count(o.get())) continue;
    for (auto& c : o->components_)
      if (c->started_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  // What OnDestroy asks to destroy has raised anyDestroying_ and waits for the next frame.
  for (auto* o : dying) {
    if (o->parent_ && !dying.count(o->parent_)) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    }
    o->EndLife();
    for (auto& c : o->components_) c->EndLife();
  }
  for (auto* list : {&components_, &updated_, &fixedUpdated_, &pendingStart_})
    list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return !c->IsAlive(); }), list->end());
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](Routine::Handle h) {
                                   if (h.promise().owner) return false;
                                   h.destroy();
                                   return true;
                                 }),
                  routines_.end());
  // Children are deleted by nobody but this list; drop links first so no
  // destructor walks a freed parent.
  for (auto* o : dying) {
    o->children_.clear();
    o->parent_ = nullptr;
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->IsAlive(); }),
                 objects_.end());
}

void Engine::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  h.promise().engine = this;
  h.promise().owner = &owner;
  h.resume();
  if (h.done()) {
    h.destroy();
    return;
  }
  routines_.push_back(h);
}

void Engine::StopRoutines(const Component& owner) {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [&](Routine::Handle h) {
                                   if (h.promise().owner.Get() != &owner) return false;
                                   h.destroy();
                                   return true;
                                 }),
                  routines_.end());
}

void Engine::RunRoutines() {
  // Routines started meanwhile are appended and wait for a later frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    Routine::Handle h = routines_[i];
    if (!h) continue;
    auto& p = h.promise();
    Component* owner = p.owner.Get();
    if (!owner || !owner->GameObject().ActiveInHierarchy()) continue;
    // The tolerance keeps summed frame times from missing a wait by a hair.
    if (time.frameCount_ < p.notBeforeFrame || time.elapsed_ + 1e-9 < p.wakeAt) continue;
    h.resume();
    if (h.done()) {
      h.destroy();
      routines_[i] = nullptr;
    }
  }
  routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
}

std::vector<SceneObject*> Engine::RootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->parent_) out.push_back(o.get());
  return out;
}

SceneObject* Engine::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name_ == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

SceneObject* Engine::FindIncludingInactive(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name_ == name) return o.get();
  return nullptr;
}

void Engine::Clear() {
  RunDestructions(true);
  for (auto h : routines_) h.destroy();
  routines_.clear();
  objects_.clear();
  components_.clear();
  updated_.clear();
  fixedUpdated_.clear();
  pendingStart_.clear();
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size()))
    throw std::out_of_range("LoadScene: no scene with build index " + std::to_string(buildIndex));
  // Load first, so that a broken scene leaves the current one running.
  auto objects = SceneLoader::LoadFile(AssetFolder() / buildScenes_[buildIndex]);
  Clear();
  activeScene_ = buildIndex;
  Adopt(std::move(objects));
}

}  // namespace engine
