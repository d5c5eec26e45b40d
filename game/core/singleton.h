#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

// Thrown when an operation meets a missing scene reference. It unwinds the whole operation
// (and whatever chain of calls it is part of) to the engine callback, which logs it.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The object a reference points at, or a MissingReference naming what was missing and where.
template <typename T>
T& Require(T* target, const char* what, const char* caller) {
  if (!target) throw MissingReference(std::string(caller) + ": " + what + " is missing");
  return *target;
}
template <typename T>
T& Require(const engine::Ref<T>& ref, const char* what, const char* caller) {
  return Require(ref.get(), what, caller);
}
template <typename T>
T& Require(const std::shared_ptr<T>& asset, const char* what, const char* caller) {
  return Require(asset.get(), what, caller);
}

// The duplicate rule of the scene controllers: a newcomer facing a live instance destroys its
// own scene object; otherwise it becomes the instance and, if asked, survives scene loads.
template <typename T>
bool ClaimSingleton(T& self, engine::Ref<T>& instance, bool dontDestroyOnLoad) {
  if (instance && instance.get() != &self) {
    engine::Destroy(&self.gameObject());
    return false;
  }
  instance = &self;
  if (dontDestroyOnLoad) {
    self.transform().SetParent(nullptr);
    self.engine().DontDestroyOnLoad(self.gameObject());
  }
  return true;
}
