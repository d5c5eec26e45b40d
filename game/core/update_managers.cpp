/*
 * Drives registered objects once per frame or per physics step through three dispatchers, each
 * found through its static Instance, which ManagedAwake sets. Registration and the pass itself are
 * left to a RegistrationList, and len follows its count after each change.
 */
#include "game/core/update_managers.h"

#include "engine/core/engine.h"

engine::Ref<UpdateManager> UpdateManager::Instance;
engine::Ref<AlwaysUpdateManager> AlwaysUpdateManager::Instance;
engine::Ref<FixedUpdateManager> FixedUpdateManager::Instance;

void UpdateManager::ManagedAwake() {
  // The latest caller takes over with no duplicate check and starts from an empty list, so objects
  // have to register after this has run.
  Instance = this;
  updatables.Clear();
  len = 0;
}

void UpdateManager::Add(IUpdatable* obj) {
  // Add refuses null and an object already listed, and len then stays as it is.
  if (updatables.Add(obj)) len = updatables.Count();
}

void UpdateManager::Remove(IUpdatable* obj) {
  if (updatables.Remove(obj)) len = updatables.Count();
}

void UpdateManager::Update() {
  updatables.Pass(len, [](IUpdatable* u) { u->ManagedUpdate(); }, "UpdateManager");
}

void AlwaysUpdateManager::ManagedAwake() {
  // A second dispatcher destroys its own object and leaves the live one's list alone. Its
  // updatables stays null, which is why Add, Remove and Update test the pointer.
  if (Instance && Instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  Instance = this;
  updatables = std::make_unique<RegistrationList<IAlwaysUpdate>>();
  len = 0;
}

void AlwaysUpdateManager::Add(IAlwaysUpdate* obj) {
  if (updatables && updatables->Add(obj)) len = updatables->Count();
}

void AlwaysUpdateManager::Remove(IAlwaysUpdate* obj) {
  if (updatables && updatables->Remove(obj)) len = updatables->Count();
}

void AlwaysUpdateManager::Update() {
  if (updatables)
    updatables->Pass(len, [](IAlwaysUpdate* u) { u->ManagedUpdate(); }, "AlwaysUpdateManager");
}

void FixedUpdateManager::ManagedAwake() {
  Instance = this;
  updatables.Clear();
  len = 0;
}

void FixedUpdateManager::Add(IFixedUpdatable* obj) {
  if (updatables.Add(obj)) len = updatables.Count();
}

void FixedUpdateManager::Remove(IFixedUpdatable* obj) {
  if (updatables.Remove(obj)) len = updatables.Count();
}

void FixedUpdateManager::FixedUpdate() {
  updatables.Pass(len, [](IFixedUpdatable* u) { u->ManagedFixedUpdate(); }, "FixedUpdateManager");
}

engine::Routine AddToUpdatesWhenReady(IUpdatable* obj) {
  constexpr double kPollSeconds = 0.1;
  while (!UpdateManager::Instance) co_await engine::WaitForSeconds(kPollSeconds);
  // The bare pointer is kept across the waits, so the routine must not outlive the object.
  UpdateManager::Instance->Add(obj);
}
