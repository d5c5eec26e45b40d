#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

// A model as the tool describes it before writing: named nodes placed in their parent, some drawing
// a mesh in one flat colour. The game turns each node into an object of the same name.
namespace modelgen {

struct Node {
  std::string name;
  glm::vec3 position{0.0f}, scale{1.0f}, eulerDegrees{0.0f};
  engine::render::MeshPtr mesh;  // null for a joint or a group
  std::string material;
  glm::vec4 colour{1.0f};
  bool clear = false;  // drawn see-through over the scene
  std::vector<Node> children;

  // A child that only places its own children.
  Node& Joint(const std::string& childName, glm::vec3 at = glm::vec3(0.0f));
  // A child drawing `shape` in the palette colour `materialName`.
  Node& Show(const std::string& childName, engine::render::MeshPtr shape, const std::string& materialName,
             glm::vec4 materialColour, glm::vec3 at = glm::vec3(0.0f), glm::vec3 size = glm::vec3(1.0f),
             glm::vec3 turn = glm::vec3(0.0f));
};

// A whole file: its top nodes, in the order the game builds them.
struct Model {
  std::string name;
  std::vector<Node> nodes;
};

glm::vec4 Lighter(glm::vec4 c, float k);

}  // namespace modelgen
