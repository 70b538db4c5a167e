#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

struct EngineSettings {
  std::filesystem::path dataFolder = DefaultDataFolder();
  bool headless = true;
};

// Owns the scene objects and runs the frame:
//  1. input; 2. fixed steps (pending Starts, FixedUpdate, systems' FixedStep);
//  3. pending Starts, Update, due routines, systems' LateFrame;
//  4. due destructions (then a requested scene change); 5. rendering.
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
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && c->IsAlive() && (includeInactive || c->IsActiveAndEnabled()))
        out.push_back(t);
    return out;
  }

  // Scenes by build index, files relative to the asset folder.
  void SetBuildScenes(std::vector<std::string> files) { buildScenes_ = std::move(files); }
  void LoadScene(int buildIndex);
  void LoadSceneAsync(int buildIndex) { pendingScene_ = buildIndex; }
  int ActiveScene() const { return activeScene_; }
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
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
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
  void RunPendingStarts();
  void FixedStep();
  void RunRoutines();
  void RunDestructions(bool everything);
  template <class F>
  void ForEachLive(const std::vector<Component*>& list, F&& callback);

  EngineSettings settings_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  // The components whose type has its own Update / FixedUpdate, in creation order.
  std::vector<Component*> updated_;
  std::vector<Component*> fixedUpdated_;
  std::vector<Component*> pendingStart_;
  std::vector<Routine::Handle> routines_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<std::string> buildScenes_;
  int pendingScene_ = -1;
  int activeScene_ = -1;
  bool anyDestroying_ = false;
  bool quit_ = false;
};

}  // namespace engine
