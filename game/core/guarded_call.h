#pragma once
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

// The event system calls pointer handlers with no engine callback around them, so a missing
// reference met by a handler's operation ends that operation here, logged, as anywhere else.
template <typename Fn>
void RunGuarded(const engine::Component& self, const char* operation, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    engine::Log::Exception(std::string(operation) + " of " + self.gameObject().name() + ": " + e.what());
  }
}
