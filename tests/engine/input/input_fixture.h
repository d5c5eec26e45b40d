/*
 * Supplies input tests with an engine, its input system and a headless runner, and records action
 * callbacks as strings: Watch hooks listeners onto an action, stepping the runner makes them
 * write, and Take hands over the lines and leaves the journal empty.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/input/input_action.h"
#include "engine/input/input_system.h"

namespace inputtest {

using namespace engine::input;

// An engine with the input system, and a journal of every callback of the actions it watches.
class InputFixture : public testing::Test {
 protected:
  InputFixture() : input(engine.AddSystem<InputSystem>()), runner(engine) {}

  std::unique_ptr<InputActionAsset> Asset(const std::string& json) {
    auto a = InputActionAsset::FromJson(json, "test");
    EXPECT_TRUE(a) << json;
    return a;
  }
  // Writes "Name.started(x,y)" and the like for each callback.
  void Watch(InputAction& action) {
    // The name is captured by value because the listeners outlive this call.
    auto note = [this, name = action.name()](const char* what) {
      return [this, name, what](const CallbackContext& c) {
        journal.push_back(name + "." + what + "(" + Fmt(c.value.x) + "," + Fmt(c.value.y) + ")");
      };
    };
    action.started.AddListener(note("started"));
    action.performed.AddListener(note("performed"));
    action.canceled.AddListener(note("canceled"));
  }
  static std::string Fmt(float v) {
    char buf[32];
    // Rounding to three decimals keeps expected strings short: 0.70711 prints as 0.707, and 1 as
    // plain 1.
    std::snprintf(buf, sizeof buf, "%g", std::round(v * 1000.0f) / 1000.0f);
    return buf;
  }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  // Declared first, since input and runner are built from it.
  engine::Engine engine;
  InputSystem& input;
  engine::HeadlessRunner runner;
  std::vector<std::string> journal;
};

}  // namespace inputtest
