#pragma once

// The game's own lifecycle: components receive these from the scene's dispatchers instead of
// taking the engine's callbacks one by one.

class IAwakable {
 public:
  virtual ~IAwakable() = default;
  virtual void ManagedAwake() = 0;
};

class IStartable {
 public:
  virtual ~IStartable() = default;
  virtual void ManagedStart() = 0;
};

class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void ManagedUpdate() = 0;
};

class IAlwaysUpdate {
 public:
  virtual ~IAlwaysUpdate() = default;
  virtual void ManagedUpdate() = 0;
};

class IFixedUpdatable {
 public:
  virtual ~IFixedUpdatable() = default;
  virtual void ManagedFixedUpdate() = 0;
};

class IInitializableAfterSaveLoad {
 public:
  virtual ~IInitializableAfterSaveLoad() = default;
  virtual void InitializeAfterLoad() = 0;
};
