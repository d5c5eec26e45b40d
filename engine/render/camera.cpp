/*
 * Finds the camera to use and converts points between world space and screen pixels.
 * WorldToScreenPoint goes through the view and projection matrices; the way back inverts no
 * projection, as ViewPointUnder rebuilds a view-space point by trigonometry and the camera's pose
 * carries it into the world. Both ways must clamp the field of view alike, or a round trip would
 * drift.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine::render {
namespace {

// The camera's pose without scale: a scaled camera object must not stretch the picture.
glm::mat4 CameraToWorld(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

}  // namespace

// An enabled camera with the main tag wins over the first enabled one; null when none is enabled.
Camera* Camera::main(Engine& engine) {
  Camera* any = nullptr;
  Camera* tagged = nullptr;
  engine.ForEachObjectOfType<Camera>([&](Camera* c) {
    if (!c->enabled()) return true;
    if (c->gameObject().CompareTag(kMainCameraTag)) {
      tagged = c;
      return false;
    }
    if (!any) any = c;
    return true;
  });
  return tagged ? tagged : any;
}

glm::mat4 Camera::viewMatrix() const { return glm::inverse(CameraToWorld(transform())); }

// Left-handed: view space has +z forward, which the depth range maps to [-1, 1].
glm::mat4 Camera::projectionMatrix(float aspect) const {
  const float fov = glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f));
  const float nearZ = std::max(nearClipPlane, 1e-4f);
  // Equal planes would make the depth terms divide by zero.
  const float farZ = std::max(farClipPlane, nearZ * 1.001f);
  return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-4f), nearZ, farZ);
}

float Camera::aspect() const {
  const ScreenInfo& s = engine().screen;
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix(aspect()) * view;
  const ScreenInfo& s = engine().screen;
  // Here clip.w equals view depth, so a point level with the eye has no projection and gets the
  // screen centre.
  if (std::abs(clip.w) < 1e-12f) return {s.width * 0.5f, s.height * 0.5f, view.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x + 1.0f) * 0.5f * s.width, (ndc.y + 1.0f) * 0.5f * s.height, view.z};
}

// With a 90 degree field of view on a 200 x 100 screen, pixel (150, 50) at depth 10 has ndc (0.5,
// 0) and gives (10, 0, 10).
glm::vec3 Camera::ViewPointUnder(const glm::vec2& screen, float depth) const {
  const ScreenInfo& s = engine().screen;
  const float w = s.width > 0 ? static_cast<float>(s.width) : 1.0f;
  const float h = s.height > 0 ? static_cast<float>(s.height) : 1.0f;
  const glm::vec2 ndc(screen.x / w * 2.0f - 1.0f, screen.y / h * 2.0f - 1.0f);
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
  return {ndc.x * tanHalf * aspect() * depth, ndc.y * tanHalf * depth, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return glm::vec3(CameraToWorld(transform()) * glm::vec4(ViewPointUnder(glm::vec2(screen), screen.z), 1.0f));
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  const glm::mat4 toWorld = CameraToWorld(transform());
  // The same floor as in projectionMatrix; at zero depth the direction below would have no length
  // to normalise.
  const glm::vec3 nearPoint = ViewPointUnder(glm::vec2(screen), std::max(nearClipPlane, 1e-4f));
  Ray ray;
  ray.origin = glm::vec3(toWorld * glm::vec4(nearPoint, 1.0f));
  // The eye is the view-space origin, so the near point doubles as the direction; w = 0 leaves out
  // the camera's position.
  ray.direction = glm::normalize(glm::vec3(toWorld * glm::vec4(nearPoint, 0.0f)));
  return ray;
}

}  // namespace engine::render
