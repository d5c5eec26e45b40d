/*
 * Runs frames: Step advances the clocks, then drives systems, component callbacks, the scheduler,
 * queued destruction and scene loads in a fixed order. Components enter through Register, are
 * woken and queued for Start by Activate, and get per-frame calls from RunEach once started.
 * Callbacks may change the lists being walked, so passes take their count up front, batches are
 * swapped or moved out, and removed components leave null slots until CompactRegistry. Destruction
 * has two stages: MarkForDestroy queues an object and RunDestroyQueue frees it.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
constexpr const char* kDefaultSceneName = "Untitled";
}  // namespace

Engine* Engine::Current() { return g_current; }

Engine::Engine() {
  // Engines can nest: the destructor puts this one back if the newer engine is still current by
  // then.
  previousCurrent_ = g_current;
  g_current = this;
  active_ = std::make_unique<Scene>(*this, kDefaultSceneName, -1);
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
  // Room for a busy frame's starts and ends (a crate bursting into pieces, a volley of shots): a
  // queue that first grows in the middle of a run allocates in that frame.
  constexpr std::size_t kQueued = 256;
  for (auto* queue : {&pendingStart_, &startBatch_, &pendingAwake_}) queue->reserve(kQueued);
  for (auto* queue : {&destroyQueue_, &destroyBatch_}) queue->reserve(kQueued);
  timedDestroys_.reserve(kQueued);
}

Engine::~Engine() {
  // Scenes go first: their components may still talk to systems while they shut down.
  FreeScene(*active_);
  FreeScene(*persistent_);
  active_.reset();
  persistent_.reset();
  scheduler_.Clear();
  systems_.clear();
  if (g_current == this) g_current = previousCurrent_;
}

void Engine::Phase(FramePhase p) {
  phase_ = p;
  if (phaseObserver) phaseObserver(p);
}

void Engine::Step(float realDeltaSeconds) {
  inFrame_ = true;
  time.frameCount++;
  time.unscaledDeltaTime = realDeltaSeconds;
  // The cap applies before scaling: a 0.5 s hitch with a maximum of 0.1 and a time scale of 0.5
  // advances game time by 0.05 s, while the unscaled clocks still take the full 0.5 s.
  time.frameDeltaTime = std::min(realDeltaSeconds, time.maximumDeltaTime) * time.timeScale;
  time.time += time.frameDeltaTime;
  time.realtimeSinceStartup += realDeltaSeconds;

  Phase(FramePhase::Input);
  for (auto& s : systems_) s->OnInput(*this);
  if (!pendingFocus_.empty()) {
    // Moved out first, so a focus change sent from a callback waits for the next frame instead of
    // growing the list being walked.
    auto focus = std::move(pendingFocus_);
    pendingFocus_.clear();
    for (bool f : focus) {
      // Walked by index up to a fixed count, since a callback may register components and
      // reallocate the registry.
      const std::size_t n = registry_.size();
      for (std::size_t i = 0; i < n; ++i)
        if (Component* c = registry_[i]; c && c->awoken_ && c->isActiveAndEnabled()) try {
            c->OnApplicationFocus(f);
          } catch (const std::exception& e) {
            Log::Exception(std::string("OnApplicationFocus of ") + c->gameObject().name() + ": " + e.what());
          }
    }
  }

  Phase(FramePhase::FixedSteps);
  RunFixedSteps();
  Phase(FramePhase::Start);
  RunStarts();
  Phase(FramePhase::Update);
  RunEach(&Component::Update, FrameCallback::Update, "Update");
  Phase(FramePhase::Routines);
  for (auto& d : timedDestroys_)
    if (d.target && time.time + 1e-6 >= d.due) {
      Object* o = d.target.get();
      // An empty target marks the entry as done for the erase below. The zero delay sends the
      // object to the destroy queue, so this list does not grow while it is walked.
      d.target.Reset();
      MarkForDestroy(o, 0.0f);
    }
  timedDestroys_.erase(
      std::remove_if(timedDestroys_.begin(), timedDestroys_.end(), [](const TimedDestroy& d) { return !d.target; }),
      timedDestroys_.end());
  scheduler_.RunDue(time);
  Phase(FramePhase::Animate);
  for (auto& s : systems_) s->OnAnimate(*this, time.frameDeltaTime);
  Phase(FramePhase::LateUpdate);
  RunEach(&Component::LateUpdate, FrameCallback::LateUpdate, "LateUpdate");
  Phase(FramePhase::Draw);
  for (auto& s : systems_) s->OnDraw(*this);
  Phase(FramePhase::EndOfFrame);
  scheduler_.RunEndOfFrame(time);
  Phase(FramePhase::Destroy);
  RunDestroyQueue();
  Phase(FramePhase::SceneLoad);
  ApplySceneLoad();
  inFrame_ = false;
  phase_ = FramePhase::Input;
}

void Engine::RunFixedSteps() {
  // The remainder carries over: with steps of 0.02 s, a 0.05 s frame runs two steps and leaves
  // 0.01 s for the next frame. A short frame may run none.
  fixedAccumulator_ += time.frameDeltaTime;
  const double dt = time.fixedDeltaTime;
  while (fixedAccumulator_ + 1e-7 >= dt) {
    fixedAccumulator_ -= dt;
    time.fixedTime += dt;
    time.inFixedStep = true;
    RunEach(&Component::FixedUpdate, FrameCallback::FixedUpdate, "FixedUpdate");
    for (auto& s : systems_) s->OnFixedStep(*this, time.fixedDeltaTime);
    time.inFixedStep = false;
  }
}

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  // Swapped, not moved: both lists keep their storage from frame to frame.
  startBatch_.swap(pendingStart_);
  for (auto& ref : startBatch_) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    // Cleared before the active check; otherwise a component skipped here could never be queued
    // again by Activate.
    c->startQueued_ = false;
    if (!c->isActiveAndEnabled()) continue;  // queued again when it is enabled
    // Set before the call, so a Start that throws is not repeated and the component still gets its
    // updates.
    c->started_ = true;
    Call(*c, &Component::Start, "Start");
  }
  startBatch_.clear();
}

// Register puts each component in every caller list. The base callback marks the component idle
// when it is first called, and the next pass then drops it from that list.
void Engine::RunEach(void (Component::*fn)(), FrameCallback which, const char* what) {
  // Components added during the pass wait for their Start, so the count at the start is enough.
  CallerList& callers = callers_[static_cast<int>(which)];
  const std::uint8_t idle = CallbackBit(which);
  const std::size_t n = callers.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = callers.at(i);
    if (!c) continue;
    if (c->idle_ & idle)
      callers.Drop(i);
    else if (c->started_ && c->isActiveAndEnabled())
      Call(*c, fn, what);
  }
}

// Exceptions end here, so one failing component does not stop the pass for the others.
void Engine::Call(Component& c, void (Component::*fn)(), const char* what) {
  try {
    (c.*fn)();
  } catch (const std::exception& e) {
    Log::Exception(std::string(what) + " of " + c.gameObject().name() + ": " + e.what());
  } catch (...) {
    Log::Exception(std::string(what) + " of " + c.gameObject().name() + ": unknown exception");
  }
}

void Engine::Register(Component& c) {
  c.registryIndex_ = static_cast<int>(registry_.size());
  c.serial_ = nextSerial_++;
  registry_.push_back(&c);
  types_.Add(c, c.serial_);
  for (CallerList& callers : callers_) callers.Add(c, c.serial_);
  ++liveComponents_;
}

void Engine::Unregister(Component& c) {
  if (c.registryIndex_ < 0) return;
  // The slot is emptied, not erased, so indices held by a running pass and by other components
  // stay valid.
  registry_[c.registryIndex_] = nullptr;
  c.registryIndex_ = -1;
  types_.Remove(c);
  for (CallerList& callers : callers_) callers.Remove(c.serial_);
  registryHoles_ = true;
  --liveComponents_;
}

void Engine::CompactRegistry() {
  types_.Compact();
  for (CallerList& callers : callers_) callers.Compact();
  if (!registryHoles_) return;
  // Closes the gaps in place and keeps creation order: [A, null, B] becomes [A, B], and B's index
  // changes from 2 to 1.
  std::size_t out = 0;
  for (std::size_t i = 0; i < registry_.size(); ++i)
    if (Component* c = registry_[i]) {
      c->registryIndex_ = static_cast<int>(out);
      registry_[out++] = c;
    }
  registry_.resize(out);
  registryHoles_ = false;
}

void Engine::Activate(Component& c) {
  if (!c.owner_->activeInHierarchy()) return;
  // While a recipe is building, waking is put off until EndBuild, so Awake can find objects that
  // the recipe creates later.
  if (buildDepth_ > 0) {
    pendingAwake_.emplace_back(&c);
    return;
  }
  if (!c.awoken_) {
    // Set before the call, so an Awake that switches its own object off and on does not run a
    // second time.
    c.awoken_ = true;
    Call(c, &Component::Awake, "Awake");
  }
  // Activity is checked again because Awake may have deactivated the object. A disabled component
  // still gets its Awake, but neither OnEnable nor a place in the Start queue.
  if (c.enabled_ && !c.enableCalled_ && c.owner_->activeInHierarchy()) {
    c.enableCalled_ = true;
    Call(c, &Component::OnEnable, "OnEnable");
  }
  if (!c.started_ && !c.startQueued_ && c.isActiveAndEnabled()) {
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
  }
}

void Engine::Deactivate(Component& c) {
  // OnDisable runs only to match an earlier OnEnable. Routines stop either way, but delayed calls
  // survive deactivation; ShutDown cancels those.
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    Call(c, &Component::OnDisable, "OnDisable");
  }
  scheduler_.StopAll(c);
}

void Engine::EndBuild() {
  // Builds nest, and only the outermost end wakes the batch: going from depth 2 to 1 returns here.
  if (--buildDepth_ > 0) return;
  auto batch = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (auto& ref : batch)
    if (Component* c = ref.get()) Activate(*c);
}

void Engine::Destroy(GameObject* object, float delaySeconds) { MarkForDestroy(object, delaySeconds); }
void Engine::Destroy(Component* component, float delaySeconds) { MarkForDestroy(component, delaySeconds); }

void Engine::MarkForDestroy(Object* object, float delaySeconds) {
  if (!object || object->destroyPending_) return;
  if (delaySeconds > 0.0f) {
    // The object is not marked pending yet, so an earlier or immediate destroy can still overtake
    // this one. The reference is then empty, or the pending check ignores it, when the delay ends.
    timedDestroys_.push_back({Ref<Object>(object), time.time + delaySeconds});
    return;
  }
  object->destroyPending_ = true;
  destroyQueue_.emplace_back(object);
}

void Engine::RunDestroyQueue() {
  // Two lists trade places, so both keep their storage and a warm destroy allocates nothing.
  std::vector<Ref<Object>> batch;
  batch.swap(destroyBatch_);
  // Repeats until the queue stays empty, so objects destroyed by an OnDestroy are freed in this
  // same run.
  while (!destroyQueue_.empty()) {
    batch.swap(destroyQueue_);
    for (auto& ref : batch) {
      Object* o = ref.get();
      // Already freed, for example a child queued together with its parent when the parent went
      // first.
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o))
        DestroyNow(*g);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyNow(*c);
    }
    batch.clear();
  }
  destroyBatch_.swap(batch);
  CompactRegistry();
}

namespace {
// Every component of a tree, parents before children.
void Collect(GameObject& g, std::vector<Ref<Component>>& out) {
  for (auto& c : g.components()) out.emplace_back(c.get());
  for (auto& child : g.children()) Collect(*child, out);
}
}  // namespace

// Every component goes through OnDisable first, then OnDestroy, and loses its routines and calls.
void Engine::ShutDown(std::span<const Ref<Component>> comps) {
  // Each reference is checked again in both passes, because a callback may free components later
  // in the list.
  for (auto& ref : comps)
    if (Component* c = ref.get()) Deactivate(*c);
  for (auto& ref : comps)
    if (Component* c = ref.get()) {
      // A component whose object was never active has had no Awake, so it gets no OnDestroy
      // either.
      if (c->awoken_) Call(*c, &Component::OnDestroy, "OnDestroy");
      // Stopped a second time, since callbacks that ran after Deactivate may have started new
      // routines.
      scheduler_.StopAll(*c);
      scheduler_.CancelInvoke(*c, nullptr);
    }
}

void Engine::DestroyNow(Component& component) {
  Ref<Component> alive(&component);
  ShutDown({&alive, 1});
  if (!alive) return;  // an OnDestroy freed it already
  auto& list = component.owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &component) {
      // Taken out of the list before it is freed, so the destructor runs when the list no longer
      // holds the component.
      auto owned = std::move(*it);
      list.erase(it);
      break;
    }
}

void Engine::DestroyNow(GameObject& object) {
  // Taken before the callbacks: one of them may free the object, and then it must not be touched.
  Ref<GameObject> alive(&object);
  {
    // One kept list per nesting level (an OnDestroy may free another object at once).
    if (shutDownLists_.size() <= shutDownDepth_) shutDownLists_.emplace_back();
    // The outermost destroy uses list 0, and one started inside its callbacks uses list 1, so
    // neither overwrites the other. Nest empties the list and lowers the depth on leaving the
    // block.
    std::vector<Ref<Component>>& comps = shutDownLists_[shutDownDepth_];
    struct Nest {
      std::size_t& depth;
      std::vector<Ref<Component>>& list;
      ~Nest() {
        list.clear();
        --depth;
      }
    } nest{++shutDownDepth_, comps};
    Collect(object, comps);
    ShutDown(comps);
  }
  if (!alive) return;
  // Holds the tree until the function returns, after the object has left its parent's or scene's
  // list.
  std::unique_ptr<GameObject> owned;
  if (GameObject* parent = object.parent_) {
    auto& siblings = parent->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == &object) {
        owned = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else {
    owned = object.scene_->Take(object);
  }
}

void Engine::FreeScene(Scene& scene) {
  std::vector<Ref<Component>> comps;
  for (auto& root : scene.roots_) Collect(*root, comps);
  ShutDown(comps);
  // Objects created by those callbacks go too.
  while (!scene.roots_.empty()) {
    // Popped before it is freed, so code run by the destructors no longer finds this root in the
    // scene.
    auto root = std::move(scene.roots_.back());
    scene.roots_.pop_back();
    root.reset();
  }
  CompactRegistry();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  for (auto& e : sceneTable_)
    if (e.name == name) {
      // Registering a known name replaces its builder but keeps its build index.
      e.builder = std::move(builder);
      return;
    }
  sceneTable_.push_back({name, std::move(builder)});
}

void Engine::LoadScene(const std::string& name) {
  for (std::size_t i = 0; i < sceneTable_.size(); ++i)
    if (sceneTable_[i].name == name) return LoadScene(static_cast<int>(i));
  Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    Log::Error("Cannot load scene: build index " + std::to_string(buildIndex) + " is out of range");
    return;
  }
  // A later request in the same frame replaces an earlier one, so only the last scene is loaded.
  pendingScene_ = buildIndex;
  if (!inFrame_) ApplySceneLoad();
}

void Engine::ReloadScene() {
  if (active_->buildIndex() < 0) {
    Log::Error("Cannot reload the scene: it was not loaded by name");
    return;
  }
  LoadScene(active_->buildIndex());
}

void Engine::ApplySceneLoad() {
  if (pendingScene_ < 0) return;
  const int index = pendingScene_;
  // Cleared first: a load requested during this one, when it runs inside a frame, stays pending
  // until the next frame.
  pendingScene_ = -1;
  // Systems are told while the old scene's objects still exist.
  for (auto& s : systems_) s->OnSceneUnload(*this);
  RunDestroyQueue();
  FreeScene(*active_);
  active_ = std::make_unique<Scene>(*this, sceneTable_[index].name, index);
  BeginBuild();
  try {
    sceneTable_[index].builder(*active_);
  } catch (const std::exception& e) {
    Log::Exception("Building scene '" + sceneTable_[index].name + "': " + e.what());
  }
  // Also reached when the builder threw, so the build depth stays balanced and the objects made so
  // far are woken.
  EndBuild();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // Only roots can move between scenes, so passing a child keeps its whole tree.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistent_.get()) return;
  auto owned = root->scene_->Take(*root);
  if (owned) persistent_->Adopt(std::move(owned));
}

void Engine::SendApplicationFocus(bool hasFocus) { pendingFocus_.push_back(hasFocus); }

}  // namespace engine
