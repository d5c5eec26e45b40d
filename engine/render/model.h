#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class GameObject;
}

namespace engine::render {

// A shape built from several meshes (a tree from a cylinder and spheres, a gate from cubes).
struct ModelPart {
  std::string name;
  MeshPtr mesh;
  MaterialPtr material;
  glm::vec3 position{0.0f};
  glm::vec3 eulerAngles{0.0f};  // degrees, the transform's convention
  glm::vec3 scale{1.0f};
};

struct Model {
  std::string name = "Model";
  std::vector<ModelPart> parts;
  Model& Add(ModelPart part) {
    parts.push_back(std::move(part));
    return *this;
  }
};

// Gives `parent` one child object per part, each with its local pose and a MeshRenderer.
// Returns the children in part order.
std::vector<GameObject*> BuildModel(GameObject& parent, const Model& model);

}  // namespace engine::render
