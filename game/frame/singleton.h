#pragma once
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

// The scene singleton an operation needs, or null after logging that it is missing: the
// operation then stops, as one that meets a missing scene reference does.
template <typename T>
T* RequireInstance(const engine::Ref<T>& instance, const char* name, const char* caller) {
  if (T* t = instance.get()) return t;
  engine::Log::Error(std::string(caller) + ": " + name + ".Instance is missing in the scene");
  return nullptr;
}
