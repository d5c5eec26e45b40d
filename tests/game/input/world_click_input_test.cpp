#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/core/singleton.h"
#include "game/input/world_click_input.h"
#include "game/input/screen_to_world.h"

namespace {

class WorldClickInputTest : public testing::Test {
 protected:
  WorldClickInputTest() : input(engine.AddSystem<engine::input::InputSystem>()), runner(engine) {
    engine.screen.SetSize(540, 960);
  }
  int clicks = 0;  // outlives the action sets whose listeners count into it
  engine::Engine engine;
  engine::input::InputSystem& input;
  engine::HeadlessRunner runner;
};

TEST_F(WorldClickInputTest, TheManagersClicksStopWhenItIsDisabledWhileTheCharactersGoOn) {
  auto& manager = engine.CreateObject("Input").AddComponent<WorldClickInput>();
  EXPECT_THROW(manager.Click(), MissingReference);  // before ManagedAwake there is no set
  manager.ManagedAwake();
  EXPECT_EQ(WorldClickInput::Instance.get(), &manager);
  ASSERT_TRUE(manager.actions);
  EXPECT_TRUE(manager.Click().enabled());

  GameInputActions character;
  character.Enable();
  int steering = 0;
  character.Player().Click().performed.AddListener([&](auto&) { ++steering; });
  manager.Click().performed.AddListener([&](auto&) { ++clicks; });

  manager.Disable();
  input.QueuePointerDown({10, 10});
  input.QueuePointerUp({10, 10});
  runner.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(steering, 1);
  manager.Enable();
  input.QueuePointerDown({10, 10});
  runner.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(steering, 2);

  engine::Destroy(&manager.gameObject());
  runner.Step();
  EXPECT_FALSE(WorldClickInput::Instance);
}

// A camera at (0, 10, -10) looking along +z with a 60 degree vertical field of view on a 540 x 960 screen.
class ScreenToWorldTest : public WorldClickInputTest {
 protected:
  void SetUp() override {
    auto& go = engine.CreateObject("Camera");
    go.transform().SetPosition({0, 10, -10});
    cam = &go.AddComponent<engine::render::Camera>();
  }
  engine::render::Camera* cam = nullptr;
};

TEST_F(ScreenToWorldTest, ConvertsThePointerThroughTheCamera) {
  input.QueueMousePosition({270, 480});  // the screen's centre
  runner.Step();
  const engine::Ray ray = ScreenToWorld::GetRayFromScreenPoint(cam);
  EXPECT_NEAR(glm::length(ray.direction - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_NEAR(ray.origin.x, 0.0f, 1e-4f);
  EXPECT_NEAR(ray.origin.y, 10.0f, 1e-4f);

  // 10 units ahead the top edge of the view is tan(30 degrees) * 10 above the centre line.
  const glm::vec3 top = ScreenToWorld::GetMouseWorldPosition(glm::vec3(270, 960, 10), cam);
  EXPECT_NEAR(top.y, 10.0f + std::tan(glm::radians(30.0f)) * 10.0f, 1e-3f);
  EXPECT_NEAR(top.z, 0.0f, 1e-3f);

  // With z = 0 the point is the camera's own position, and its z is then set to 0.
  const glm::vec3 p = ScreenToWorld::GetMouseWorldPosition(cam);
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.y, 10.0f, 1e-3f);
  EXPECT_EQ(p.z, 0.0f);
}

TEST_F(ScreenToWorldTest, ATouchMovesThePointerToo) {
  input.QueueMousePosition({0, 0});
  input.QueueTouch(1, engine::input::TouchPhase::Began, {270, 960});
  runner.Step();
  const engine::Ray ray = ScreenToWorld::GetRayFromScreenPoint(cam);
  EXPECT_NEAR(ray.direction.y / ray.direction.z, std::tan(glm::radians(30.0f)), 1e-3f);
  EXPECT_THROW(ScreenToWorld::GetRayFromScreenPoint(nullptr), MissingReference);
}

}  // namespace
