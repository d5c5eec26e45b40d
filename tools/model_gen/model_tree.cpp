/*
 * Helpers that grow a model tree in place and tint colours.
 */
#include "tools/model_gen/model_tree.h"

namespace modelgen {

// The reference is valid only until this node gains another child, which may reallocate the
// vector.
Node& Node::Joint(const std::string& childName, glm::vec3 at) {
  Node& n = children.emplace_back();
  n.name = childName;
  n.position = at;
  return n;
}

Node& Node::Show(const std::string& childName, engine::render::MeshPtr shape, const std::string& materialName,
                 glm::vec4 materialColour, glm::vec3 at, glm::vec3 size, glm::vec3 turn) {
  Node& n = Joint(childName, at);
  n.scale = size;
  n.eulerDegrees = turn;
  n.mesh = std::move(shape);
  n.material = materialName;
  n.colour = materialColour;
  return n;
}

// With k 0.5 a channel of 0.4 becomes 0.7; alpha is kept.
glm::vec4 Lighter(glm::vec4 c, float k) { return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), k), c.a); }

}  // namespace modelgen
