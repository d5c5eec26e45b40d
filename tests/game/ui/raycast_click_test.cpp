/*
 * Plays pointer clicks into a headless engine and counts how often the component under test raises
 * its click event. The fixture sets up a camera, the input manager and the systems; a test then
 * places boxes on layers with Box, attaches the component with a layer mask through Clicker, and
 * presses and releases with ClickAt. The counter fired is never reset within a test, so each
 * expectation is a running total.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/input/world_click_input.h"
#include "game/run/layers.h"
#include "game/ui/on_raycast_click.h"

namespace {

using engine::physics::LayerBit;
namespace Layers = game::Layers;

// A 540 × 960 screen seen by a camera at z = −10 looking along +z; the screen's centre looks straight
// at the origin and its lower-left corner, 30° off the axis vertically, passes far from it.
class RaycastClickTest : public testing::Test {
 protected:
  static constexpr glm::vec2 kCentre{270, 480};
  static constexpr glm::vec2 kCorner{5, 5};

  RaycastClickTest()
      : physics(engine.AddSystem<engine::physics::PhysicsWorld>()),
        input(engine.AddSystem<engine::input::InputSystem>()),
        runner(engine) {
    engine.screen.SetSize(540, 960);
    auto& cameraObject = engine.CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<engine::render::Camera>();
    inputManager = &engine.CreateObject("OrviInputManager").AddComponent<WorldClickInput>();
    // Woken by hand here, before any Clicker call steps the runner and lets a component subscribe
    // to the click.
    inputManager->ManagedAwake();
  }

  engine::physics::BoxCollider& Box(const char* name, glm::vec3 at, int layer, bool trigger = false) {
    auto& object = engine.CreateObject(name);
    object.transform().SetPosition(at);
    object.SetLayer(layer);
    auto& box = object.AddComponent<engine::physics::BoxCollider>();
    box.size = glm::vec3(2.0f);
    box.isTrigger = trigger;
    return box;
  }
  OnRaycastClick& Clicker(engine::GameObject& on, std::uint32_t layers) {
    auto& c = on.AddComponent<OnRaycastClick>();
    c.camera = camera;
    c.raycastLayer = layers;
    c.onClickEvent.AddListener([this] { ++fired; });
    runner.Step();  // its start subscribes it
    return c;
  }
  // Press and release are queued with a step between them, so they reach the input system in
  // separate frames.
  void ClickAt(glm::vec2 screen) {
    input.QueuePointerDown(screen);
    runner.Step();
    input.QueuePointerUp(screen);
    runner.Step();
  }

  // Declared ahead of the references and the runner, because members are initialised in
  // declaration order and those three are built from it.
  engine::Engine engine;
  engine::physics::PhysicsWorld& physics;
  engine::input::InputSystem& input;
  engine::HeadlessRunner runner;
  engine::render::Camera* camera = nullptr;
  WorldClickInput* inputManager = nullptr;
  int fired = 0;
};

TEST_F(RaycastClickTest, FiresForAnyObjectOnItsLayersAndNotForEmptySpace) {
  auto& sign = Box("Sign", {0, 0, 0}, Layers::Sign);
  Clicker(sign.gameObject(), LayerBit(Layers::Sign) | LayerBit(Layers::Pickup));
  ClickAt(kCentre);
  EXPECT_EQ(fired, 1);
  ClickAt(kCorner);
  EXPECT_EQ(fired, 1);

  // Another object, a trigger on the other layer of the mask: still a hit for this component.
  sign.gameObject().SetActive(false);
  Box("Coin", {0, 0, 5}, Layers::Pickup, /*trigger=*/true);
  ClickAt(kCentre);
  // The component sits on the sign that was just deactivated, so this hit also shows that it keeps
  // answering clicks while its own object is inactive.
  EXPECT_EQ(fired, 2);
}

TEST_F(RaycastClickTest, CollidersOffItsLayersAreLookedThrough) {
  auto& holder = engine.CreateObject("Holder");
  Clicker(holder, LayerBit(Layers::Sign));
  Box("Track", {0, 0, 0}, Layers::Track);
  ClickAt(kCentre);
  EXPECT_EQ(fired, 0);
  // Lies on the same centre ray as the track at z = 0 but farther from the camera, so the click
  // only reaches it past the nearer box.
  Box("SignBehind", {0, 0, 20}, Layers::Sign);
  ClickAt(kCentre);
  EXPECT_EQ(fired, 1);
}

TEST_F(RaycastClickTest, ClicksAfterTheComponentIsGoneDoNothing) {
  Box("Sign", {0, 0, 0}, Layers::Sign);
  auto& holder = engine.CreateObject("Holder");
  Clicker(holder, LayerBit(Layers::Sign));
  engine::Destroy(&holder);
  // Gives the destruction a frame to take effect before the click is queued.
  runner.Step();
  ClickAt(kCentre);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(inputManager->Click().performed.listenerCount(), 1);  // the subscription is never removed
}

}  // namespace
