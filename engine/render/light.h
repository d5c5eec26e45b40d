#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine::render {

// The scene's sun: light travelling along its transform's forward. The first enabled one
// found lights the frame; without one, the render settings' default sun does.
class Light : public Component {
 public:
  glm::vec3 color{1.0f, 0.96f, 0.9f};
  float intensity = 1.0f;
};

// Scene-wide lighting, kept by the render system.
struct RenderSettings {
  glm::vec3 ambientLight{0.45f, 0.45f, 0.5f};
  glm::vec3 defaultLightDirection{0.3f, -0.8f, 0.5f};  // normalised when used
  glm::vec3 defaultLightColor{0.75f};
  // Drawn when no camera exists (a loading screen before the scene is built).
  glm::vec4 fallbackClearColor{0.0f, 0.0f, 0.0f, 1.0f};
  // Off where nothing looks at or counts the frame's draws (a headless run that only plays): neither
  // the scene nor the overlays are submitted; canvases catch up on their next drawn frame.
  bool draw = true;
};

}  // namespace engine::render
