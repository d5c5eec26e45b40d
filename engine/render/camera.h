#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ray.h"

namespace engine {
class Engine;
}

namespace engine::render {

// A perspective camera looking along its transform's forward (+z) with +y up and +x to the
// right. Screen points are pixels of the engine's screen with the origin at the bottom left;
// a screen point's z is the distance in front of the camera along its forward axis.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  // The first enabled camera on an active object tagged "MainCamera"; failing that, the first
  // enabled camera at all; null when there is none.
  static Camera* main(Engine& engine);

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  float aspect() const;  // of the engine's screen

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // From the near plane through the screen point, direction of unit length.
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(glm::vec3(screen, 0.0f)); }

 private:
  // The point at view-space depth `depth` under the screen point, in view space.
  glm::vec3 ViewPointUnder(const glm::vec2& screen, float depth) const;
};

}  // namespace engine::render
