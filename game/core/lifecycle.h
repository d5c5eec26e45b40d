#pragma once

// The game's own lifecycle: components receive these from the scene's dispatchers instead of
// taking the engine's callbacks one by one.

class IAwakable {
 public:
  virtual ~IAwakable() = default;
  virtual void MyAwake() = 0;
};

class IStartable {
 public:
  virtual ~IStartable() = default;
  virtual void MyStart() = 0;
};

class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void MyUpdate() = 0;
};

class IAlwaysUpdate {
 public:
  virtual ~IAlwaysUpdate() = default;
  virtual void MyUpdate() = 0;
};

class IFixedUpdatable {
 public:
  virtual ~IFixedUpdatable() = default;
  virtual void MyFixedUpdate() = 0;
};

class IInizializableAfterSaveLoad {
 public:
  virtual ~IInizializableAfterSaveLoad() = default;
  virtual void InizializeMe() = 0;
};
