#include "game/core/awake_start_managers.h"

#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/lifecycle.h"

namespace {

// Runs `call` on each listed object's first matching component. An exception stops the pass
// there and keeps the manager, so the objects after it stay uninitialised (visibly).
template <typename I, typename Call>
bool RunPass(const std::vector<engine::Ref<engine::GameObject>>& objs, Call call, const char* manager) {
  try {
    for (auto& ref : objs) {
      engine::GameObject* obj = ref.get();
      // A missing reference stops the pass as it would any operation.
      if (!obj) {
        engine::Log::Error(std::string(manager) + ": a listed object is missing");
        return false;
      }
      I* target = obj->GetComponent<I>();
      if (!target) {
        engine::Log::Error(std::string(manager) + ": " + obj->name() + " has no component to call");
        return false;
      }
      call(target);
    }
  } catch (const std::exception& e) {
    engine::Log::Exception(std::string(manager) + ": " + e.what());
    return false;
  }
  return true;
}

}  // namespace

void AwakeManager::Awake() {
  if (RunPass<IAwakable>(
          objs, [](IAwakable* a) { a->ManagedAwake(); }, "AwakeManager"))
    engine::Destroy(&gameObject());
}

void StartManager::Start() {
  if (RunPass<IStartable>(
          objs, [](IStartable* s) { s->ManagedStart(); }, "StartManager"))
    engine::Destroy(&gameObject());
}
