#pragma once
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/core/lifecycle.h"

enum class LogInResult { Loading = 0, Success = 1, Fail = 2 };

// The sign-in gate: waits until a scene controller exists and the sign-in is settled, then
// starts that controller's loading chain.
class SignInGate : public engine::Component, public IAwakable {
 public:
  static LogInResult LogInStatus;
  static constexpr double CHECK_INTERVAL = 0.1;

  void ManagedAwake() override;
  engine::Routine StartGameManager();
};

// Takes part in the creation-time pass; nothing to do there.
class AuthenticationManager : public engine::Component, public IAwakable {
 public:
  void ManagedAwake() override {}
};
