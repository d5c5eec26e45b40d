#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/app_info.h"
#include "engine/core/caller_list.h"
#include "engine/core/clock.h"
#include "engine/core/frame_order.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/notices.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace engine {

// Owns the loaded scenes, the clocks and the services, and runs frames.
// One engine is "current" at a time, for static game code (the save store, the log mirror).
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // One frame of `realDeltaSeconds` of wall time, in the order of frame_order.h.
  void Step(float realDeltaSeconds);
  // Called at the start of every phase; tests record the frame order through it.
  std::function<void(FramePhase)> phaseObserver;

  Time time;
  Random random;
  AppInfo app;
  ScreenInfo screen;
  WallClock clock;
  Notices notices;
  // Pins the wall clock to `start` and makes it follow this engine's real time.
  void PinClock(WallClock::TimePoint start) { clock.Pin(start, &time.realtimeSinceStartup); }
  Resources resources;
  Scheduler& scheduler() { return scheduler_; }

  // Services, by type.
  template <typename T, typename... Args>
  T& AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <typename T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Scenes: registered by name; the build index is the registration order.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  int SceneCount() const { return static_cast<int>(sceneTable_.size()); }
  // Takes effect at the end of the current frame (immediately when no frame runs).
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  void ReloadScene();
  bool IsSceneLoadPending() const { return pendingScene_ >= 0; }
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(GameObject& root);

  // A root object of the active scene.
  GameObject& CreateObject(const std::string& name) { return active_->CreateObject(name); }
  // Runs a recipe that builds objects; their Awake runs once the whole recipe has run.
  template <typename Recipe>
  decltype(auto) Instantiate(Recipe&& recipe) {
    BeginBuild();
    struct End {
      Engine* e;
      ~End() { e->EndBuild(); }
    } end{this};
    return recipe();
  }
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // Freed in the Destroy phase of this frame (or after `delaySeconds` of scaled time).
  void Destroy(GameObject* object, float delaySeconds = 0.0f);
  void Destroy(Component* component, float delaySeconds = 0.0f);

  // Application focus, delivered to every active component in the next Input phase.
  void SendApplicationFocus(bool hasFocus);

  std::size_t componentCount() const { return liveComponents_; }
  bool inFrame() const { return inFrame_; }
  int currentPhase() const { return static_cast<int>(phase_); }

  // Every live object whose component converts to T, in creation order.
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObjectOfType<T>(
        [&out](T* t) {
          out.push_back(t);
          return true;
        },
        includeInactive);
    return out;
  }
  // Calls fn(T*) for each live object of that type in creation order, allocating nothing once the
  // type has been asked for; fn returns false to stop. Components added meanwhile are not visited.
  template <typename T, typename Fn>
  void ForEachObjectOfType(Fn&& fn, bool includeInactive = false) const {
    TypeRegistry::List& list = types_.Of<T>(registry_);
    TypeRegistry::Walk walk(types_);
    const std::size_t n = list.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
      const TypeRegistry::Entry& e = list.entries[i];  // by index: fn may add to the list
      ++types_.counts.visited;
      if (e.component && (includeInactive || e.component->gameObject().activeInHierarchy()))
        if (!fn(static_cast<T*>(e.typed))) return;
    }
  }
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObjectOfType<T>(
        [&found](T* t) {
          found = t;
          return false;
        },
        includeInactive);
    return found;
  }
  const TypeRegistry::Counts& typeQueryCounts() const { return types_.counts; }
  // How many components a per-frame callback still walks.
  std::size_t callerCount(FrameCallback c) const { return callers_[static_cast<int>(c)].size(); }

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;

  // Component life, called by GameObject and Component.
  void Register(Component& c);
  void Unregister(Component& c);
  void Activate(Component& c);    // Awake (once) and OnEnable when active and enabled
  void Deactivate(Component& c);  // OnDisable, routines stopped
  void Call(Component& c, void (Component::*fn)(), const char* what);

  void MarkForDestroy(Object* object, float delaySeconds);
  void Phase(FramePhase p);
  void RunFixedSteps();
  void RunStarts();
  void RunEach(void (Component::*fn)(), FrameCallback which, const char* what);
  void RunDestroyQueue();
  void ApplySceneLoad();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void ShutDown(std::span<const Ref<Component>> comps);
  void FreeScene(Scene& scene);
  void CompactRegistry();

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<SceneEntry> sceneTable_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int pendingScene_ = -1;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  Scheduler scheduler_;
  std::vector<Component*> registry_;
  mutable TypeRegistry types_;  // queries are const; their lists fill on first use
  CallerList callers_[kFrameCallbacks];
  std::uint64_t nextSerial_ = 0;
  std::size_t liveComponents_ = 0;
  bool registryHoles_ = false;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startBatch_;  // the starts being run
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Object>> destroyBatch_;  // the queue being run, kept for its storage
  std::deque<std::vector<Ref<Component>>> shutDownLists_;  // by nesting level; a deque keeps them in place
  std::size_t shutDownDepth_ = 0;
  std::vector<bool> pendingFocus_;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  FramePhase phase_ = FramePhase::Input;
  struct TimedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  double fixedAccumulator_ = 0.0;
  Engine* previousCurrent_ = nullptr;
};

// Shorthands for the component's own engine.
inline void Destroy(GameObject* object, float delay = 0.0f) {
  if (object) object->engine().Destroy(object, delay);
}
inline void Destroy(Component* component, float delay = 0.0f) {
  if (component) component->engine().Destroy(component, delay);
}

}  // namespace engine
