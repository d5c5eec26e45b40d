/*
 * Converts screen positions to world points or rays through a camera that the caller passes in and
 * Require checks. Two of the functions take the position from the input system by way of Pointer;
 * the third is given it.
 */
#include "game/input/screen_to_world.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/core/singleton.h"

namespace screen_to_world {
namespace {

// Without an input system the pointer counts as (0, 0), so callers still get a point or ray.
glm::vec3 Pointer(engine::render::Camera& cam) {
  auto* input = cam.engine().GetSystem<engine::input::InputSystem>();
  return glm::vec3(input ? input->pointerPosition() : glm::vec2(0.0f), 0.0f);
}

}  // namespace

glm::vec3 ScreenToWorld::GetMouseWorldPosition(engine::render::Camera* worldCamera) {
  auto& cam = Require(worldCamera, "worldCamera", "OrviUtils.GetMouseWorldPosition");
  glm::vec3 world = cam.ScreenToWorldPoint(Pointer(cam));
  world.z = 0.0f;
  return world;
}

// The result's z stays as the camera gives it, unlike in the overload above.
glm::vec3 ScreenToWorld::GetMouseWorldPosition(glm::vec3 screenPosition, engine::render::Camera* worldCamera) {
  return Require(worldCamera, "worldCamera", "OrviUtils.GetMouseWorldPosition").ScreenToWorldPoint(screenPosition);
}

engine::Ray ScreenToWorld::GetRayFromScreenPoint(engine::render::Camera* cam) {
  auto& c = Require(cam, "cam", "OrviUtils.GetRayFromScreenPoint");
  return c.ScreenPointToRay(Pointer(c));
}

}  // namespace screen_to_world
