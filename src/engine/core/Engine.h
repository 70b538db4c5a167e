#pragma once
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

class ClonePlan;

struct EngineSettings {
  std::filesystem::path dataFolder = DefaultDataFolder();
  bool headless = true;
};

// Owns the scene objects and runs the frame:
//  1. systems' input (platform events pumped, then delivered: UI handlers run here);
//  2. fixed steps (pending Starts, FixedUpdate, systems' FixedStep, triggers);
//  3. pending Starts, Update, due routines, systems' LateFrame;
//  4. due destructions (OnDestroy), then a requested scene change; 5. rendering.
// The systems' order within each phase is in EngineSystem.h.
//
// What game code may do from any callback (Start, FixedUpdate, Update,
// OnTrigger*, OnDestroy, a routine's step, a UI handler, a system's phase):
//  - CreateObject, Instantiate, AddComponent: at once. The new components
//    Start before their first update; the loop that is running when they are
//    made does not call them.
//  - Destroy: the object stays whole until the end of the frame (or its
//    time), when OnDestroy runs. What an OnDestroy destroys goes at the end of
//    the next frame; what it makes lives on, unless it is made a child of an
//    object being destroyed, which it then goes with.
//  - StartRoutine: the routine runs at once up to its first wait, and
//    resumes from the next frame on.
//  - StopRoutines (StopAllRoutines): those routines are never resumed again.
//    A routine that stops itself runs on to its next wait or its end; the
//    stopped ones are freed after the frame's routines have run.
//  - LoadScene: reads the scene at once (a broken one throws to the caller
//    and changes nothing), and replaces the current scene at the end of the
//    frame, after the destructions; the last request of a frame wins, and
//    one made while rendering waits for the end of the next frame.
//  - Frame and Clear: never; they throw std::logic_error.
// Outside a frame every call takes effect at once.
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time time;
  Random random;
  const EngineSettings& Settings() const { return settings_; }

  void Frame(double realSeconds);

  // Objects
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Takes over objects built outside the engine (by the loader), in order.
  void Adopt(std::vector<std::unique_ptr<SceneObject>> objects);
  // Deep copy at the scene root (or under parent), keeping the template's
  // world pose and own active flag; Refs inside the copy point into the copy.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // At the end of this frame, or after that much scaled time. Throws
  // std::logic_error when the object is already gone.
  void Destroy(Ref<SceneObject> object, float delaySeconds = 0);

  std::vector<SceneObject*> RootObjects() const;
  const std::vector<std::unique_ptr<SceneObject>>& AllObjects() const { return objects_; }
  // The first active object of that name; or any, active or not.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindIncludingInactive(std::string_view name) const;
  // In creation order. Looked up in the lists of components by their exact
  // type, so a frame that asks for a few types does not visit every unit's
  // every component.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    const auto take = [&](Component* c) {
      if (!c->IsAlive() || (!includeInactive && !c->IsActiveAndEnabled())) return;
      if constexpr (std::is_base_of_v<Component, T>) out.push_back(static_cast<T*>(c));
      else out.push_back(dynamic_cast<T*>(c));
    };
    const auto& lists = ListsOfType(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    if (lists.size() == 1) {
      for (Component* c : *lists.front()) take(c);
    } else if (!lists.empty()) {
      for (Component* c : InCreationOrder(lists)) take(c);
    }
    return out;
  }

  // Scenes by build index, files relative to the asset folder.
  void SetBuildScenes(std::vector<std::string> files) { buildScenes_ = std::move(files); }
  // Throws std::out_of_range for an index with no scene, SceneError for a
  // broken scene file.
  void LoadScene(int buildIndex);
  // At the end of this frame (or the next when outside a frame); reads the
  // scene only then.
  void LoadSceneAsync(int buildIndex);
  int ActiveScene() const { return activeScene_; }
  // Destroys every object at once; not from inside a frame.
  void Clear();

  // Systems, made on first use.
  template <class T>
  T& System() {
    if (T* s = FindSystem<T>()) return *s;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    AddSystem(std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    // Asked by components many times a frame: the answer, once found, is
    // kept by type (systems are never taken away).
    const size_t id = SystemTypeId<T>();
    if (id < foundSystems_.size() && foundSystems_[id]) return static_cast<T*>(foundSystems_[id]);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (id >= foundSystems_.size()) foundSystems_.resize(id + 1, nullptr);
        foundSystems_[id] = t;
        return t;
      }
    return nullptr;
  }
  void AddSystem(std::unique_ptr<EngineSystem> system);

  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  // Used by components and routines.
  void RegisterComponent(Component& c);
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);

 private:
  struct PendingScene {
    int index = -1;
    std::optional<std::vector<std::unique_ptr<SceneObject>>> objects;  // read already, or at the change
  };

  template <class F>
  void RunPhase(EPhase phase, F&& call);
  void RunPendingStarts();
  void FixedStep();
  void RunRoutines();
  void SweepRoutines();
  void RunDestructions(bool everything);
  // An object or component in a destruction, by its serial.
  struct Dying {
    uint64_t serial;
    const void* what;
  };
  static constexpr auto BySerial = [](const Dying& a, const Dying& b) { return a.serial < b.serial; };
  static void SortBySerial(std::vector<Dying>& list) {
    if (!std::is_sorted(list.begin(), list.end(), BySerial)) std::sort(list.begin(), list.end(), BySerial);
  }
  // Takes the dead (in creation order) out of a list kept in creation order.
  // A list that holds every one of them (holdsAll) has them in runs that
  // are found by their ends alone.
  template <bool holdsAll, class Entry, class SerialOf>
  static void RemoveInOrder(std::vector<Entry>& list, const Dying* dead, size_t count, SerialOf serialOf);
  void DestroyAll();
  void ChangeScene();
  void ReplaceScene(int buildIndex, std::vector<std::unique_ptr<SceneObject>> objects);
  std::vector<std::unique_ptr<SceneObject>> ReadScene(int buildIndex) const;
  template <class F, class Ahead>
  void ForEachLive(const std::vector<Component*>& list, F&& callback, Ahead&& ahead);
  using ComponentList = std::vector<Component*>;
  using IsA = bool (*)(const Component&);
  // The lists of the exact types that are `type` or derive from it; isA
  // tells for a component of each type, once.
  const std::vector<const ComponentList*>& ListsOfType(std::type_index type, IsA isA) const;
  static ComponentList InCreationOrder(const std::vector<const ComponentList*>& lists);

  // The shape of the template's tree, planned again when it changed.
  const ClonePlan& PlanFor(const SceneObject& original);
  std::unordered_map<const SceneObject*, std::unique_ptr<ClonePlan>> clonePlans_;
  size_t planSweepAt_ = 64;
  // What a clone notes while it is made, kept with its room for the next.
  struct CloneScratch;
  std::unique_ptr<CloneScratch> cloneScratch_;

  template <class T>
  static size_t SystemTypeId() {
    static const size_t id = nextSystemTypeId_++;
    return id;
  }
  inline static size_t nextSystemTypeId_ = 0;
  mutable std::vector<void*> foundSystems_;  // by SystemTypeId

  EngineSettings settings_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  // The components whose type has its own Update / FixedUpdate, in creation order.
  std::vector<Component*> updated_;
  std::vector<Component*> fixedUpdated_;
  std::vector<Component*> pendingStart_;  // registered since the last look, of those that await a start
  // Components seen unable to start (inactive or disabled), in creation order,
  // each with an inactive object at or above its own that holds it back: a
  // look needs only that object's flag while no object has moved.
  struct Waiting {
    Component* component;
    const SceneObject* blocker;  // none when only the component is disabled
    uint64_t serial;             // the component's
    // With a blocker, the serial of the last one next in the list held back
    // by the same, as walked once: the run is passed over by a search after.
    // 0 until walked.
    uint64_t heldUpTo = 0;
    size_t heldEnd = 0;  // where that last one was, unless some went since
  };
  std::vector<Waiting> waiting_;
  size_t LastHeldWith(size_t first) const;  // the last index of the run walked from there
  uint64_t waitingParentEpoch_ = 0;
  uint64_t waitingEpoch_ = 0;    // the hierarchy epoch of the last look at them, or 0
  size_t waitingUnblocked_ = 0;  // of them, at least those held back by nothing but being disabled
  // The live components by their exact type, in creation order; a type's
  // list stays (perhaps empty) once it was seen, so pointers to it hold.
  std::unordered_map<std::type_index, size_t> typeSlot_;
  static constexpr size_t kNoSlot = ~size_t(0);
  std::vector<size_t> slotOfType_;  // by TypeInfo::index
  size_t TypeSlot(const Component& c);
  size_t AddTypeSlot(const Component& c);  // a type not seen before
  // Its serial, and the lists of its type and of the calls it takes.
  void JoinLists(Component& c, ComponentList& ofType);
  std::vector<std::unique_ptr<ComponentList>> byType_;
  struct TypeQuery {
    std::vector<signed char> verdicts;  // per list of byType_: -1 not yet known, 0 no, 1 yes
    std::vector<const ComponentList*> lists;
  };
  mutable std::unordered_map<std::type_index, TypeQuery> queries_;
  uint64_t nextSerial_ = 0;
  uint64_t nextObjectSerial_ = 0;
  // The objects asked to be destroyed and not yet gone, so that a frame's
  // end looks at these instead of every object of the scene.
  std::vector<SceneObject*> destroyQueue_;
  // The dying of the destruction that runs, kept between destructions so
  // that a room's worth does not grow the list anew each time; so are the
  // dead components by the lists they leave (all, updated, fixed-updated,
  // each type's by its slot of byType_).
  std::vector<Dying> dying_;
  std::vector<Dying> deadComponents_, deadUpdated_, deadFixedUpdated_;
  std::vector<std::vector<Dying>> deadOfType_;
  std::vector<Routine::Handle> routines_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // Per phase, the systems in the order of their slots.
  std::array<std::vector<EngineSystem*>, kPhaseCount> phases_;
  std::vector<std::string> buildScenes_;
  PendingScene pendingScene_;
  int activeScene_ = -1;
  bool busy_ = false;  // inside Frame or Clear
  bool quit_ = false;
};

}  // namespace engine
