#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/lifecycle.h"
#include "game/core/registration_list.h"

// Calls ManagedUpdate() on its registered objects once per frame while switched on.
class UpdateManager : public engine::Component, public IAwakable {
 public:
  static engine::Ref<UpdateManager> Instance;

  void ManagedAwake() override;
  void Add(IUpdatable* obj);
  void Remove(IUpdatable* obj);
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }

  RegistrationList<IUpdatable> updatables;
  int len = 0;

 protected:
  void Update() override;
};

// The second per-frame dispatcher; keeps running while UpdateManager is switched off.
class AlwaysUpdateManager : public engine::Component, public IAwakable {
 public:
  static engine::Ref<AlwaysUpdateManager> Instance;

  void ManagedAwake() override;
  void Add(IAlwaysUpdate* obj);
  void Remove(IAlwaysUpdate* obj);

  // Created in ManagedAwake, as the dispatcher that wins the duplicate check is the one that needs it.
  std::unique_ptr<RegistrationList<IAlwaysUpdate>> updatables;
  int len = 0;

 protected:
  void Update() override;
};

// Calls ManagedFixedUpdate() on its registered objects once per physics step.
class FixedUpdateManager : public engine::Component, public IAwakable {
 public:
  static engine::Ref<FixedUpdateManager> Instance;

  void ManagedAwake() override;
  void Add(IFixedUpdatable* obj);
  void Remove(IFixedUpdatable* obj);

  RegistrationList<IFixedUpdatable> updatables;
  int len = 0;

 protected:
  void FixedUpdate() override;
};

// Adds `obj` to UpdateManager once the scene's dispatcher exists: widgets and effects can start
// before it has registered itself. Run as a routine of the object's own component.
engine::Routine AddToUpdatesWhenReady(IUpdatable* obj);
