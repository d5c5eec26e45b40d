#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace engine::render {

// How a surface looks: a colour times a texture whose coordinates are scaled then offset
// (an offset that changes every frame scrolls the texture), lit by the scene's light or not.
class Material {
 public:
  Material() = default;
  explicit Material(std::string materialName, glm::vec4 materialColor = glm::vec4(1.0f))
      : name(std::move(materialName)), color(materialColor) {}

  std::string name = "Material";
  glm::vec4 color{1.0f};
  TextureId mainTexture = 0;
  glm::vec2 mainTextureOffset{0.0f};
  glm::vec2 mainTextureScale{1.0f};
  bool lit = true;
  // Blended over the opaque scene, back to front, without writing depth.
  bool transparent = false;

  // A separate material with the same values ("<name> (Instance)").
  std::shared_ptr<Material> Clone() const;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine::render
