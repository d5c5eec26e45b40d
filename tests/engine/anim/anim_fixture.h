#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/animatable.h"
#include "engine/core/engine.h"
#include "engine/core/runner.h"

namespace animtest {

using namespace engine::anim;

// Answers the events it is told to and writes each one it gets, with the game clock, to a journal.
class Receiver : public engine::Component, public engine::EventReceiver {
 public:
  explicit Receiver(std::vector<std::string> names) : names_(std::move(names)) {}
  bool ReceiveEvent(const std::string& name) override {
    for (const auto& n : names_)
      if (n == name) {
        journal.push_back(name);
        times.push_back(time().time);
        if (onEvent) onEvent(name);
        return true;
      }
    return false;
  }
  std::vector<std::string> journal;
  std::vector<double> times;
  std::function<void(const std::string&)> onEvent;

 private:
  std::vector<std::string> names_;
};

// An engine with the animation system, stepped at 60 frames a second; controllers are written
// as real files into a content folder of the test's own.
class AnimFixture : public testing::Test {
 protected:
  AnimFixture() : system(engine.AddSystem<AnimationSystem>()), runner(engine) {
    root = std::filesystem::temp_directory_path() /
           ("anim_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root / "Animations");
    engine.resources.SetRoot(root.string());
  }
  ~AnimFixture() override { std::filesystem::remove_all(root); }

  void WriteController(const std::string& name, const std::string& text) {
    std::ofstream(root / "Animations" / (name + ".json")) << text;
  }
  Animator& MakeAnimator(const std::string& text, engine::GameObject** object = nullptr) {
    WriteController("Test", text);
    auto& go = engine.CreateObject("Animated");
    if (object) *object = &go;
    auto& a = go.AddComponent<Animator>();
    EXPECT_TRUE(a.LoadController("Animations/Test"));
    return a;
  }

  engine::Engine engine;
  AnimationSystem& system;
  engine::HeadlessRunner runner;
  std::filesystem::path root;
};

}  // namespace animtest
