#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "engine/core/ClonePlan.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Heap.h"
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

// Whether a component's start is ever read: by its Start, its updates
// (called only once started) or its OnDestroy (likewise). One whose type has
// none of them never joins the start queue, so a room's many renderers are
// not visited again, cold, in the frame after they were made.
bool AwaitsStart(const Component& c) {
  const TypeInfo* t = c.Type();
  return !t || t->hasStart || t->hasUpdate || t->hasFixedUpdate || t->hasOnDestroy;
}

constexpr double kStepEpsilon = 1e-9;
// Keeps summed frame times from missing a wait or a timed destruction by a hair.
constexpr double kDueTolerance = 1e-9;

// Marks the engine busy with its own loops (a frame, clearing the scene) for
// as long as they run, also when one throws. While it is busy, game code
// that asks for a scene change waits for the end of the frame.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy), was_(std::exchange(busy, true)) {}
  ~BusyScope() { busy_ = was_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
  bool was_;
};

// The walks over a destruction's dying: what each reads of an object.
enum class DyingWalk { kEnds, kUnlinking, kDeleting };

// A room's dying do not fit the cache: each walk over them fetches what it
// reads a few objects ahead, link by link a few objects nearer (the
// object's lines, then its lists through the first, then its components
// through its list), so the waits overlap. The deletion reads more of each
// than the walks before it. Always inlined: a call that only fetches looks
// like one that does nothing, and is dropped.
template <class ObjectAt>
[[gnu::always_inline]] inline void FetchDyingAhead(const ObjectAt& objectAt, size_t count, size_t k, DyingWalk walk) {
  constexpr size_t kAhead = 12;
  if (k + 3 * kAhead < count) {
    const auto* o = reinterpret_cast<const char*>(objectAt(k + 3 * kAhead));
    __builtin_prefetch(o);
    if (walk == DyingWalk::kUnlinking) __builtin_prefetch(o + 64, 1);  // the transform's parent link
    if (walk == DyingWalk::kDeleting) __builtin_prefetch(o - 16);  // the header of its share, which the deletion reads
  }
  if (k + 2 * kAhead < count) {
    const SceneObject* o = objectAt(k + 2 * kAhead);
    // The count of the clone's block, which each of its deletions lowers.
    if (walk == DyingWalk::kDeleting)
      if (const detail::ShareBlock* block = (reinterpret_cast<const detail::ShareHeader*>(o) - 1)->block)
        __builtin_prefetch(block, 1);
    // A list's items follow its length, and the header of its share precedes both.
    if (const auto* items = reinterpret_cast<const char*>(o->Components().begin())) {
      __builtin_prefetch(items - 24);
      __builtin_prefetch(items);
    }
    const auto* children = reinterpret_cast<const char*>(o->Children().begin());
    if (children && walk != DyingWalk::kEnds) {
      __builtin_prefetch(children - 24, 1);
      __builtin_prefetch(children, 1);
    }
  }
  if (k + kAhead < count) {
    for (const auto& c : objectAt(k + kAhead)->Components()) {
      const auto* at = reinterpret_cast<const char*>(c.get());
      __builtin_prefetch(at);
      __builtin_prefetch(at + sizeof(Component) - 1);
      if (walk == DyingWalk::kDeleting) {
        __builtin_prefetch(at - 16);
        __builtin_prefetch(at + sizeof(Component) + 63);  // the members of most types
      }
    }
  }
}

}  // namespace

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)) { PreferLargeHeapPages(); }

Engine::~Engine() {
  const BusyScope busy(busy_);
  DestroyAll();
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  const SystemSlots slots = system->Slots();
  for (int p = 0; p < kPhaseCount; ++p) {
    const auto phase = static_cast<EPhase>(p);
    auto& list = phases_[p];
    auto at = std::upper_bound(list.begin(), list.end(), slots.In(phase),
                               [phase](int slot, EngineSystem* s) { return slot < s->Slots().In(phase); });
    list.insert(at, system.get());
  }
  systems_.push_back(std::move(system));
}

template <class F>
void Engine::RunPhase(EPhase phase, F&& call) {
  // A copy: a system made during the phase (on first use) joins from the next one.
  const std::vector<EngineSystem*> list = phases_[static_cast<size_t>(phase)];
  for (EngineSystem* s : list) call(*s);
}

void Engine::Frame(double realSeconds) {
  if (busy_) throw std::logic_error("Frame: called from inside a frame");
  const BusyScope busy(busy_);
  ++time.frameCount_;
  time.unscaledDeltaTime_ = static_cast<float>(realSeconds);
  time.unscaledElapsed_ += realSeconds;
  const double scaled = std::min<double>(realSeconds * time.timeScale_, Time::kMaxFrameTime);
  time.deltaTime_ = static_cast<float>(scaled);
  time.elapsed_ += scaled;

  RunPhase(EPhase::Input, [&](EngineSystem& s) { s.ProcessInput(*this); });

  time.accumulator_ += scaled;
  while (time.accumulator_ + kStepEpsilon >= time.fixedDeltaTime_ && time.fixedDeltaTime_ > 0) {
    time.accumulator_ -= time.fixedDeltaTime_;
    FixedStep();
  }

  RunPendingStarts();
  ForEachLive(updated_, [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); }, [](const Component&, int) {});
  RunRoutines();
  RunPhase(EPhase::LateFrame, [&](EngineSystem& s) { s.LateFrame(*this); });

  RunDestructions(false);
  ChangeScene();

  RunPhase(EPhase::Render, [&](EngineSystem& s) { s.Render(*this); });
}

void Engine::FixedStep() {
  time.inFixedStep_ = true;
  RunPendingStarts();
  ForEachLive(fixedUpdated_, [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); },
              [](const Component& c, int link) { c.PrefetchFixedUpdate(link); });
  RunPhase(EPhase::FixedStep, [&](EngineSystem& s) { s.FixedStep(*this, time.fixedDeltaTime_); });
  time.inFixedStep_ = false;
}

template <class F, class Ahead>
void Engine::ForEachLive(const std::vector<Component*>& list, F&& callback, Ahead&& ahead) {
  // Components added meanwhile wait for their Start; indices stay valid
  // because removal happens only at the end of the frame.
  // A battle's units do not fit the cache: what each callback reads is
  // fetched ahead, link by link of its chain a few components nearer (the
  // component's head; then its object's transform, found through the head,
  // and what `ahead` asks for with link 0; then link 1), so the waits overlap.
  const size_t n = list.size();
  constexpr size_t kAhead = 2;
  for (size_t i = 0; i < n; ++i) {
    if (i + 3 * kAhead < n) {
      const char* later = reinterpret_cast<const char*>(list[i + 3 * kAhead]);
      __builtin_prefetch(later);
      __builtin_prefetch(later + sizeof(Component) - 1);
    }
    if (i + 2 * kAhead < n) {
      const Component& soon = *list[i + 2 * kAhead];
      if (const SceneObject* o = soon.owner_) __builtin_prefetch(&o->GetTransform());
      ahead(soon, 0);
    }
    if (i + kAhead < n) ahead(*list[i + kAhead], 1);
    Component* c = list[i];
    if (c->started_ && c->IsAlive() && c->IsActiveAndEnabled()) callback(*c);
  }
}

void Engine::RunPendingStarts() {
  const auto startable = [](const Component& c) { return c.IsAlive() && !c.started_ && c.IsActiveAndEnabled(); };
  const auto blocker = [](const Component& c) -> const SceneObject* {
    for (const SceneObject* o = c.owner_; o; o = o->parent_)
      if (!o->activeSelf_) return o;
    return nullptr;
  };
  const auto start = [](Component& c) {
    c.started_ = true;
    if (!c.Type() || c.Type()->hasStart) Guarded(c, "Start", [&] { c.Start(); });
  };
  // While no object's activity or parent changed since the last look, the
  // waiting held back by an inactive object still are, so unless some wait
  // only for being enabled there is nothing to look at.
  const uint64_t epoch = SceneObject::HierarchyEpoch();
  if (epoch != waitingEpoch_ || waitingUnblocked_ > 0) {
    // The waiting were all registered before the fresh ones, so taking them
    // first keeps creation order. A blocker holds only while no object has
    // moved, not even in a Start of this loop.
    const uint64_t blockersOf = std::exchange(waitingParentEpoch_, SceneObject::ParentEpoch());
    bool startedAny = false;
    size_t unblocked = 0;
    for (size_t i = 0; i < waiting_.size(); ++i) {
      Waiting& w = waiting_[i];
      if (w.blocker && blockersOf == SceneObject::ParentEpoch() && !w.blocker->activeSelf_) {
        // Those of one inactive object were listed together, and are held back alike.
        if (w.heldUpTo) {
          if (w.heldEnd >= waiting_.size() || waiting_[w.heldEnd].serial != w.heldUpTo) w.heldEnd = LastHeldWith(i);
          i = w.heldEnd;
        } else {
          while (i + 1 < waiting_.size() && waiting_[i + 1].blocker == w.blocker) ++i;
          w.heldUpTo = waiting_[i].serial;
          w.heldEnd = i;
        }
        continue;
      }
      w.heldUpTo = 0;
      if (startable(*w.component)) {
        start(*w.component);
        startedAny = true;
      } else {
        w.blocker = blocker(*w.component);
        unblocked += !w.blocker;
      }
    }
    // A run walked before this look may now hold one whose blocker a Start
    // changed behind it.
    if (SceneObject::HierarchyEpoch() != epoch)
      for (Waiting& w : waiting_) w.heldUpTo = 0;
    if (startedAny)
      waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.component->started_; }),
                     waiting_.end());
    waitingUnblocked_ = unblocked;
  }
  // By index: a Start may register more. A room's new units were pushed out
  // of the cache by what came after their cloning: each one's head is fetched
  // a few ahead, then its object through the head, nearer.
  constexpr size_t kAhead = 2;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    if (i + 2 * kAhead < pendingStart_.size()) {
      const char* later = reinterpret_cast<const char*>(pendingStart_[i + 2 * kAhead]);
      __builtin_prefetch(later);
      __builtin_prefetch(later + sizeof(Component) - 1);
    }
    if (i + kAhead < pendingStart_.size())
      if (const SceneObject* o = pendingStart_[i + kAhead]->owner_) __builtin_prefetch(o);
    Component* c = pendingStart_[i];
    if (startable(*c)) {
      start(*c);
    } else if (c->IsAlive() && !c->started_) {
      waiting_.push_back({c, blocker(*c), c->serial_});
      waitingUnblocked_ += !waiting_.back().blocker;
    }
  }
  pendingStart_.clear();
  // A Start that changed activity or parents leaves the next look to do.
  waitingEpoch_ = SceneObject::HierarchyEpoch() == epoch ? epoch : 0;
}

size_t Engine::LastHeldWith(size_t first) const {
  // Runs lose members only (to starts and destruction), never gain any
  // between them, so the run ends at the last serial it had: gallop to it.
  const uint64_t upTo = waiting_[first].heldUpTo;
  size_t below = first, step = 1;
  size_t above = first + 1;
  while (above < waiting_.size() && waiting_[above].serial <= upTo) {
    below = above;
    step *= 2;
    above = below + step;
  }
  above = std::min(above, waiting_.size());
  const auto beyond = std::upper_bound(waiting_.begin() + static_cast<std::ptrdiff_t>(below) + 1,
                                       waiting_.begin() + static_cast<std::ptrdiff_t>(above), upTo,
                                       [](uint64_t s, const Waiting& w) { return s < w.serial; });
  return static_cast<size_t>(beyond - waiting_.begin()) - 1;
}

inline size_t Engine::TypeSlot(const Component& c) {
  // A registered type by its index, with no hashing of type names.
  if (const TypeInfo* type = c.Type(); type && type->index < slotOfType_.size() && slotOfType_[type->index] != kNoSlot)
    return slotOfType_[type->index];
  return AddTypeSlot(c);
}

size_t Engine::AddTypeSlot(const Component& c) {
  auto [slot, added] = typeSlot_.try_emplace(std::type_index(typeid(c)), byType_.size());
  if (added) byType_.push_back(std::make_unique<ComponentList>());
  if (const TypeInfo* type = c.Type()) {
    if (type->index >= slotOfType_.size()) slotOfType_.resize(type->index + 1, kNoSlot);
    slotOfType_[type->index] = slot->second;
  }
  return slot->second;
}

inline void Engine::JoinLists(Component& c, ComponentList& ofType) {
  c.serial_ = nextSerial_++;
  c.engine_ = this;
  ofType.push_back(&c);
  if (!c.Type() || c.Type()->hasUpdate) updated_.push_back(&c);
  if (!c.Type() || c.Type()->hasFixedUpdate) fixedUpdated_.push_back(&c);
}

void Engine::RegisterComponent(Component& c) {
  JoinLists(c, *byType_[TypeSlot(c)]);
  components_.push_back(&c);
  if (AwaitsStart(c)) pendingStart_.push_back(&c);
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(std::move(name));
  SceneObject& o = *owned;
  o.engine_ = this;
  o.serial_ = nextObjectSerial_++;
  objects_.push_back(std::move(owned));
  if (parent) o.SetParent(parent, false);
  return o;
}

void Engine::Adopt(std::vector<std::unique_ptr<SceneObject>> objects) {
  for (auto& o : objects) {
    o->engine_ = this;
    o->serial_ = nextObjectSerial_++;
    for (auto& c : o->components_) RegisterComponent(*c);
    objects_.push_back(std::move(o));
  }
}

struct Engine::CloneScratch {
  CloneMap map;
  std::vector<SceneObject*> objects;  // in creation order, as the plan's parts
  std::vector<Component*> made;       // in creation order
  // Those with fields that may refer into the clone, copied once every copy exists.
  std::vector<std::pair<const Component*, Component*>> referring;
};

const ClonePlan& Engine::PlanFor(const SceneObject& original) {
  auto [at, added] = clonePlans_.try_emplace(&original);
  if (at->second && at->second->Holds()) return *at->second;
  at->second.reset();
  at->second = std::make_unique<ClonePlan>(original);
  const ClonePlan& plan = *at->second;
  // Plans of templates gone or changed since are dropped now and then, so
  // that clones of passing objects do not pile them up.
  if (added && clonePlans_.size() > planSweepAt_) {
    for (auto it = clonePlans_.begin(); it != clonePlans_.end();)
      it = it->second && (&*it->second == &plan || it->second->Holds()) ? std::next(it) : clonePlans_.erase(it);
    planSweepAt_ = 2 * clonePlans_.size() + 64;
  }
  return plan;
}

SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
  const ClonePlan& plan = PlanFor(original);
  const auto& parts = plan.Parts();
  const size_t first = objects_.size();
  // Taken while in use: a clone made meanwhile would start its own.
  std::unique_ptr<CloneScratch> scratch = std::move(cloneScratch_);
  if (!scratch) scratch = std::make_unique<CloneScratch>();
  CloneMap& map = scratch->map;
  auto& objects = scratch->objects;
  auto& made = scratch->made;
  auto& referring = scratch->referring;
  map.Clear();
  objects.clear();
  made.clear();
  referring.clear();
  map.Reserve(parts.size() + plan.Components());
  try {
    // The objects, each before its children, and their components with all
    // but those fields; the copies share one block of memory with their own lists.
    {
      const ObjectBlockScope block(plan.Bytes());
      for (const ClonePlan::Part& part : parts) {
        const SceneObject& src = *part.source;
        objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(src, SceneObject::CopyTag{})));
        SceneObject* dst = objects_.back().get();
        objects.push_back(dst);
        if (part.parent != ClonePlan::kNoParent) {
          SceneObject* copyParent = objects[part.parent];
          dst->Link(copyParent);
          copyParent->children_.push_back(dst);
        }
        map.Add(&src, dst);
        const auto& from = src.components_;
        if (const size_t count = from.size()) {
          dst->components_.reserve(count);
          for (size_t i = 0; i < count; ++i) {
            const Component& c = *from[i];
            const TypeInfo& type = *c.Type();
            std::unique_ptr<Component> owned(type.create(type));
            Component* copy = owned.get();
            map.Add(&c, copy);
            copy->owner_ = dst;
            dst->components_.push_back(std::move(owned));
            type.CopyMapFreeFields(c, *copy);
            copy->SetEnabled(c.Enabled());
            made.push_back(copy);
            if (type.HasMappedFields()) referring.emplace_back(&c, copy);
          }
        }
        dst->children_.reserve(src.children_.size());
      }
    }
    map.Seal();
    for (auto& [src, dst] : referring) src->Type()->CopyMappedFields(*src, *dst, map);
  } catch (...) {
    // Nothing of a clone that failed joins the scene.
    objects_.erase(objects_.begin() + static_cast<ptrdiff_t>(first), objects_.end());
    throw;
  }
  SceneObject* root = objects.front();
  root->transform_.SetLocalPosition(original.transform_.Position());
  root->transform_.SetLocalRotation(original.transform_.Rotation());
  root->transform_.SetLocalScale(original.transform_.LossyScale());
  for (SceneObject* o : objects) {
    o->engine_ = this;
    o->serial_ = nextObjectSerial_++;
  }
  // Registered as one by one (see RegisterComponent), the lists that take
  // every component filled at once; the list of a type found once for a
  // run of components of that type.
  const TypeInfo* listed = nullptr;
  ComponentList* ofType = nullptr;
  for (Component* c : made) {
    if (c->Type() != listed) {
      listed = c->Type();
      ofType = byType_[TypeSlot(*c)].get();
    }
    JoinLists(*c, *ofType);
  }
  components_.insert(components_.end(), made.begin(), made.end());
  for (Component* c : made)
    if (AwaitsStart(*c)) pendingStart_.push_back(c);
  cloneScratch_ = std::move(scratch);
  if (parent) root->SetParent(parent, true);
  return *root;
}

void Engine::Destroy(Ref<SceneObject> object, float delaySeconds) {
  SceneObject* o = object.Get();
  if (!o) throw std::logic_error("Destroy: the object is already gone");
  const double at = delaySeconds <= 0 ? -std::numeric_limits<double>::infinity() : time.elapsed_ + delaySeconds;
  if (!o->destroying_) destroyQueue_.push_back(o);
  if (!o->destroying_ || at < o->destroyAt_) o->destroyAt_ = at;
  o->destroying_ = true;
}

void Engine::RunDestructions(bool everything) {
  if (destroyQueue_.empty() && !everything) return;
  // The dying with their serials: a room's worth does not fit the cache, so
  // each walk over them costs a miss per object; they are walked as few
  // times as the order of events allows.
  std::vector<Dying>& dying = dying_;
  dying.clear();
  bool dyingInOrder = true;
  std::vector<SceneObject*> stack;
  const auto objectAt = [&](size_t i) { return static_cast<SceneObject*>(const_cast<void*>(dying[i].what)); };
  // Each object before its children, as a clone's tree is made: a clone's
  // dying then come out in creation order already, and in the order they
  // follow each other in the list of objects from the root's place there
  // (`at`, if known). What the walk reads next is fetched from there ahead,
  // the first line, then the list of children through it: a guess, which
  // costs only a fetch where it is wrong.
  constexpr size_t kNowhere = ~size_t(0);
  const auto markTree = [&](SceneObject* root, size_t at) {
    constexpr size_t kAhead = 16;
    stack.push_back(root);
    do {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (o->dying_) continue;
      if (at < objects_.size()) {
        if (at + 2 * kAhead < objects_.size()) __builtin_prefetch(objects_[at + 2 * kAhead].get());
        if (at + kAhead < objects_.size())
          if (const auto* items = reinterpret_cast<const char*>(objects_[at + kAhead]->children_.begin()))
            __builtin_prefetch(items);
        ++at;
      }
      o->dying_ = true;
      if (!dying.empty() && o->serial_ < dying.back().serial) dyingInOrder = false;
      dying.push_back({o->serial_, o});
      for (size_t i = o->children_.size(); i > 0; --i) stack.push_back(o->children_[i - 1]);
    } while (!stack.empty());
    return at;
  };
  if (everything) {
    for (size_t i = 0; i < objects_.size(); ++i) markTree(objects_[i].get(), i);
  } else {
    // The due ones oldest first.
    std::vector<Dying> due;
    for (SceneObject* o : destroyQueue_)
      if (o->destroyAt_ <= time.elapsed_ + kDueTolerance) due.push_back({o->serial_, o});
    SortBySerial(due);
    // A room's units were made one after the other: each root is looked
    // for where the last tree ended, a few entries on, and once by serial.
    size_t next = kNowhere;
    bool searched = false;
    for (const Dying& d : due) {
      auto* root = static_cast<SceneObject*>(const_cast<void*>(d.what));
      size_t at = kNowhere;
      for (size_t i = next; i < objects_.size() && i < next + 8 && at == kNowhere; ++i)
        if (objects_[i].get() == root) at = i;
      if (at == kNowhere && !searched) {
        searched = true;
        at = static_cast<size_t>(std::lower_bound(objects_.begin(), objects_.end(), d.serial,
                                                  [](const std::unique_ptr<SceneObject>& o, uint64_t serial) {
                                                    return o->serial_ < serial;
                                                  }) -
                                 objects_.begin());
        if (at == objects_.size() || objects_[at].get() != root) at = kNowhere;
      }
      next = markTree(root, at);
    }
  }
  if (dying.empty()) return;

  // OnDestroy runs in creation order. It may make, destroy and re-parent
  // objects and add components: walk copies and indices, never the live lists.
  if (!dyingInOrder) std::sort(dying.begin(), dying.end(), BySerial);
  const size_t marked = dying.size();
  const uint64_t parentEpoch = SceneObject::ParentEpoch();
  size_t componentCount = 0;
  for (size_t k = 0; k < marked; ++k) {
    FetchDyingAhead(objectAt, marked, k, DyingWalk::kEnds);
    const SceneObject* o = objectAt(k);
    componentCount += o->components_.size();
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->started_ && (!c->Type() || c->Type()->hasOnDestroy)) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  // What OnDestroy destroyed waits in the queue for the next frame; what it
  // hung under a dying object (which changes some parent) goes with it now.
  if (SceneObject::ParentEpoch() != parentEpoch) {
    for (size_t k = 0; k < marked; ++k) {
      SceneObject* o = objectAt(k);
      for (size_t i = 0; i < o->children_.size(); ++i) markTree(o->children_[i], kNowhere);
    }
    if (!dyingInOrder) std::sort(dying.begin(), dying.end(), BySerial);
  }
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(), [](const SceneObject* o) { return o->dying_; }),
                      destroyQueue_.end());
  // Each list is given only the dead it can hold, sorted as the list is.
  std::vector<Dying>& deadComponents = deadComponents_;
  std::vector<Dying>& deadUpdated = deadUpdated_;
  std::vector<Dying>& deadFixedUpdated = deadFixedUpdated_;
  // Emptied here rather than after use, in case the last destruction was cut short.
  deadComponents.clear();
  deadUpdated.clear();
  deadFixedUpdated.clear();
  for (auto& dead : deadOfType_) dead.clear();
  deadComponents.reserve(componentCount);
  bool componentsInOrder = true;
  // Children are deleted by nobody but this destruction, parents first:
  // links are dropped before any deletion, so no destructor walks a freed
  // parent. Each object drops its own in its turn; a later child reads
  // only its own link and its parent's flag.
  for (size_t k = 0; k < dying.size(); ++k) {
    FetchDyingAhead(objectAt, dying.size(), k, DyingWalk::kUnlinking);
    SceneObject* o = objectAt(k);
    if (o->parent_ && !o->parent_->dying_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    }
    o->children_.clear();
    o->Link(nullptr);
    o->EndLife();
    for (auto& c : o->components_) {
      c->EndLife();
      const Dying d{c->serial_, c.get()};
      if (!deadComponents.empty() && d.serial < deadComponents.back().serial) componentsInOrder = false;
      deadComponents.push_back(d);
      const size_t slot = TypeSlot(*c);
      if (slot >= deadOfType_.size()) deadOfType_.resize(slot + 1);
      deadOfType_[slot].push_back(d);
      if (!c->Type() || c->Type()->hasUpdate) deadUpdated.push_back(d);
      if (!c->Type() || c->Type()->hasFixedUpdate) deadFixedUpdated.push_back(d);
    }
  }
  if (!componentsInOrder) {
    std::sort(deadComponents.begin(), deadComponents.end(), BySerial);
    SortBySerial(deadUpdated);
    SortBySerial(deadFixedUpdated);
    for (auto& dead : deadOfType_) SortBySerial(dead);
  }
  const auto componentSerial = [](const Component* c) { return c->serial_; };
  RemoveInOrder<true>(components_, deadComponents.data(), deadComponents.size(), componentSerial);
  RemoveInOrder<true>(updated_, deadUpdated.data(), deadUpdated.size(), componentSerial);
  RemoveInOrder<true>(fixedUpdated_, deadFixedUpdated.data(), deadFixedUpdated.size(), componentSerial);
  RemoveInOrder<false>(pendingStart_, deadComponents.data(), deadComponents.size(), componentSerial);
  for (size_t i = 0; i < deadOfType_.size(); ++i) {
    if (deadOfType_[i].empty()) continue;
    RemoveInOrder<true>(*byType_[i], deadOfType_[i].data(), deadOfType_[i].size(), componentSerial);
  }
  RemoveInOrder<false>(waiting_, deadComponents.data(), deadComponents.size(),
                       [](const Waiting& w) { return w.component->serial_; });
  SweepRoutines();
  RemoveInOrder<true>(objects_, dying.data(), dying.size(),
                      [](const std::unique_ptr<SceneObject>& o) { return o->serial_; });
  // In creation order, as the list would have deleted them.
  for (size_t k = 0; k < dying.size(); ++k) {
    FetchDyingAhead(objectAt, dying.size(), k, DyingWalk::kDeleting);
    delete objectAt(k);
  }
}

template <bool holdsAll, class Entry, class SerialOf>
void Engine::RemoveInOrder(std::vector<Entry>& list, const Dying* dead, size_t count, SerialOf serialOf) {
  // Both in creation order: a merge that reads only the entries at and next
  // to the dead ones (found by galloping from the last one), and moves the
  // rest unread. Unloading a room then costs what the room holds, not what
  // the scene holds.
  const auto serialAt = [&](size_t i) { return serialOf(list[i]); };
  const auto entryIs = [](const Entry& e, const void* what) {
    if constexpr (std::is_pointer_v<Entry>) return static_cast<const void*>(e) == what;
    else if constexpr (std::is_same_v<Entry, Waiting>) return static_cast<const void*>(e.component) == what;
    else return static_cast<const void*>(e.get()) == what;
  };
  const size_t n = list.size();
  size_t read = 0, write = 0;
  for (size_t j = 0; j < count && read < n;) {
    // Most of the dead follow each other in the list: those are known by
    // their address, without reading their serial.
    if (!entryIs(list[read], dead[j].what)) {
      size_t lo = read, hi = read, step = 1;
      while (hi < n && serialAt(hi) < dead[j].serial) {
        lo = hi + 1;
        hi = read + step;
        step *= 2;
      }
      hi = std::min(hi, n);
      while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (serialAt(mid) < dead[j].serial) lo = mid + 1;
        else hi = mid;
      }
      // What lies before it stays; the next search starts here.
      if (write != read) std::move(list.begin() + static_cast<ptrdiff_t>(read), list.begin() + static_cast<ptrdiff_t>(lo),
                                   list.begin() + static_cast<ptrdiff_t>(write));
      write += lo - read;
      read = lo;
      if (lo == n || serialAt(lo) != dead[j].serial || !entryIs(list[lo], dead[j].what)) {
        ++j;
        continue;
      }
    }
    // list[read] is dead[j]: the run of the dead that follow both.
    const size_t most = std::min(n - read, count - j);
    size_t run = 1;
    if constexpr (holdsAll) {
      // Each of the dead is in the list once, in the same order: a run whose
      // last entries agree agrees all along, so its end is found by halving.
      size_t fails = most + 1;
      for (size_t step = 1; run < most; step *= 2) {
        const size_t probe = std::min(run + step, most);
        if (!entryIs(list[read + probe - 1], dead[j + probe - 1].what)) {
          fails = probe;
          break;
        }
        run = probe;
      }
      while (fails <= most && fails - run > 1) {
        const size_t mid = run + (fails - run) / 2;
        if (entryIs(list[read + mid - 1], dead[j + mid - 1].what)) run = mid;
        else fails = mid;
      }
    } else {
      while (run < most && entryIs(list[read + run], dead[j + run].what)) ++run;
    }
    // Owned entries are let go, not deleted: the caller deletes the dead,
    // fetching ahead what each deletion reads.
    if constexpr (requires(Entry& e) { e.release(); })
      for (size_t i = read; i < read + run; ++i) (void)list[i].release();
    read += run;
    j += run;
  }
  if (write == read) return;
  std::move(list.begin() + static_cast<ptrdiff_t>(read), list.end(), list.begin() + static_cast<ptrdiff_t>(write));
  list.erase(list.begin() + static_cast<ptrdiff_t>(write + (n - read)), list.end());
}

void Engine::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  h.promise().engine = this;
  h.promise().owner = &owner;
  // Listed before its first step, so that a stop from inside that step finds it.
  routines_.push_back(h);
  h.resume();
}

void Engine::StopRoutines(const Component& owner) {
  // Only marked: one of them may be running (this very call may come from
  // it), and RunRoutines may be walking the list.
  for (Routine::Handle h : routines_)
    if (h.promise().owner.Get() == &owner) h.promise().stopped = true;
}

void Engine::RunRoutines() {
  // By index: routines started meanwhile are appended and wait for a later frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    Routine::Handle h = routines_[i];
    auto& p = h.promise();
    if (p.stopped || h.done()) continue;
    Component* owner = p.owner.Get();
    if (!owner || !owner->GameObject().ActiveInHierarchy()) continue;
    if (time.frameCount_ < p.notBeforeFrame || time.elapsed_ + kDueTolerance < p.wakeAt) continue;
    h.resume();
  }
  SweepRoutines();
}

void Engine::SweepRoutines() {
  // Never while a routine runs: only the frame loop and Clear call this.
  auto ended = std::stable_partition(routines_.begin(), routines_.end(), [](Routine::Handle h) {
    return !h.done() && !h.promise().stopped && h.promise().owner;
  });
  // Off the list before any frame is freed, in case a destructor starts one.
  const std::vector<Routine::Handle> freed(ended, routines_.end());
  routines_.erase(ended, routines_.end());
  for (Routine::Handle h : freed) h.destroy();
}

std::vector<SceneObject*> Engine::RootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->parent_) out.push_back(o.get());
  return out;
}

SceneObject* Engine::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->Name() == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

SceneObject* Engine::FindIncludingInactive(std::string_view name) const {
  for (auto& o : objects_)
    if (o->Name() == name) return o.get();
  return nullptr;
}

void Engine::Clear() {
  if (busy_) throw std::logic_error("Clear: called from inside a frame; use Destroy or LoadScene");
  const BusyScope busy(busy_);
  DestroyAll();
}

void Engine::DestroyAll() {
  RunDestructions(true);
  const std::vector<Routine::Handle> routines = std::exchange(routines_, {});
  for (auto h : routines) h.destroy();
  destroyQueue_.clear();
  objects_.clear();
  components_.clear();
  updated_.clear();
  fixedUpdated_.clear();
  pendingStart_.clear();
  waiting_.clear();
  for (auto& list : byType_) list->clear();
}

const std::vector<const Engine::ComponentList*>& Engine::ListsOfType(std::type_index type, IsA isA) const {
  TypeQuery& q = queries_[type];
  q.verdicts.resize(byType_.size(), -1);
  for (size_t i = 0; i < byType_.size(); ++i) {
    // A type is judged by one of its components, so only once it has one.
    if (q.verdicts[i] >= 0 || byType_[i]->empty()) continue;
    q.verdicts[i] = isA(*byType_[i]->front()) ? 1 : 0;
    if (q.verdicts[i]) q.lists.push_back(byType_[i].get());
  }
  return q.lists;
}

Engine::ComponentList Engine::InCreationOrder(const std::vector<const ComponentList*>& lists) {
  ComponentList all;
  for (const ComponentList* list : lists) all.insert(all.end(), list->begin(), list->end());
  std::sort(all.begin(), all.end(), [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
  return all;
}

std::vector<std::unique_ptr<SceneObject>> Engine::ReadScene(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size()))
    throw std::out_of_range("LoadScene: no scene with build index " + std::to_string(buildIndex));
  return SceneLoader::LoadFile(AssetFolder() / buildScenes_[buildIndex]);
}

void Engine::LoadScene(int buildIndex) {
  // Read first, so that a broken scene leaves the current one running.
  auto objects = ReadScene(buildIndex);
  if (busy_) {
    pendingScene_ = {buildIndex, std::move(objects)};
    return;
  }
  ReplaceScene(buildIndex, std::move(objects));
}

void Engine::LoadSceneAsync(int buildIndex) { pendingScene_ = {buildIndex, std::nullopt}; }

void Engine::ChangeScene() {
  if (pendingScene_.index < 0) return;
  PendingScene next = std::exchange(pendingScene_, {});
  if (!next.objects) next.objects = ReadScene(next.index);
  ReplaceScene(next.index, std::move(*next.objects));
}

void Engine::ReplaceScene(int buildIndex, std::vector<std::unique_ptr<SceneObject>> objects) {
  {
    const BusyScope busy(busy_);  // an OnDestroy asking for a scene waits for the next frame's end
    DestroyAll();
  }
  activeScene_ = buildIndex;
  Adopt(std::move(objects));
}

}  // namespace engine
