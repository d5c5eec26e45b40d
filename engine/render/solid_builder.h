#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine::render {

// Builds one flat-shaded mesh out of simple solids, each placed by its own matrix: the low-poly
// look, and one draw for a model's parts that share a material.
class SolidBuilder {
 public:
  // The unit cube centred on the origin.
  SolidBuilder& Box(const glm::mat4& at);
  // A prism of `sides` around y, height 1 centred on the origin, radius 0.5 at the bottom and
  // 0.5 × `topScale` at the top (0 gives a cone, 1 a cylinder).
  SolidBuilder& Prism(const glm::mat4& at, int sides, float topScale = 1.0f);
  // A faceted ball of diameter 1.
  SolidBuilder& Ball(const glm::mat4& at, int segments = 8, int rings = 5);

  bool empty() const { return indices_.empty(); }
  MeshPtr Build(std::string name) const;

 private:
  // One face with its own normal, pointing away from `inside`.
  void Face(const std::vector<glm::vec3>& corners, glm::vec3 inside);
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

// Placement helpers for the builder.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f), glm::vec3 eulerDegrees = glm::vec3(0.0f));

}  // namespace engine::render
