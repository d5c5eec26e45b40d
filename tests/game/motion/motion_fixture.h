/*
 * Shared base for the motion tests: SetUp puts the dispatcher on an object and wakes it by hand,
 * so movements can register before the first frame.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "game/core/update_managers.h"

// An engine with the game's per-frame dispatcher, stepped headless.
struct MotionTest : testing::Test {
  engine::Engine e;
  engine::HeadlessRunner run{e};
  UpdateManager* um = nullptr;

  void SetUp() override {
    um = &e.CreateObject("UpdateManager").AddComponent<UpdateManager>();
    um->ManagedAwake();
  }
  bool Registered(IUpdatable* u) const { return um->updatables.IndexOf(u) >= 0; }
};
