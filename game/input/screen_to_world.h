#pragma once
#include <glm/glm.hpp>

#include "engine/core/ray.h"

namespace engine::render {
class Camera;
}

namespace screen_to_world {

// Screen-to-world helpers that read the pointer's position straight from the input devices: the
// mouse, or on a touch device the primary touch, whichever moved last.
class ScreenToWorld {
 public:
  ScreenToWorld() = delete;
  // The pointer at z = 0 through the camera's screen-to-world conversion, with the result's z set to 0.
  static glm::vec3 GetMouseWorldPosition(engine::render::Camera* worldCamera);
  static glm::vec3 GetMouseWorldPosition(glm::vec3 screenPosition, engine::render::Camera* worldCamera);
  // The camera's ray through the pointer (x, y, 0).
  static engine::Ray GetRayFromScreenPoint(engine::render::Camera* cam);
};

}  // namespace screen_to_world

using screen_to_world::ScreenToWorld;
