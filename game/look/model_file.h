#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"

// The game's 3D models as glTF 2.0 binaries in content/Models, whatever program wrote them.
namespace look {

// One node of a model: a joint or a group when it draws nothing, else a mesh in one flat colour.
struct ModelNode {
  std::string name;
  int parent = -1;  // index of the parent node, always before this one; -1 at the top
  glm::vec3 position{0.0f}, scale{1.0f};
  std::optional<glm::quat> rotation;
  engine::render::MeshPtr mesh;
  std::string material;
  glm::vec4 colour{1.0f};
  bool clear = false;  // drawn see-through over the scene
};

struct Model {
  std::string file;
  std::vector<ModelNode> nodes;  // in the order their objects are built
  int triangles = 0;
  const ModelNode* Find(const std::string& name) const;
};

// A model file the game loads, and the nodes it needs by name.
struct ModelUse {
  const char* path;  // resource path, "Models/Character"
  std::vector<const char*> nodes;
};
const std::vector<ModelUse>& ModelUses();
// A line for each of `needed` that the model lacks.
void CheckNeededNodes(const Model& model, const std::vector<const char*>& needed, std::vector<std::string>& problems);

// Reads a glTF binary. A broken file gives no model and lines "<file>: <node>: <problem>".
std::optional<Model> ReadModel(const std::string& bytes, const std::string& file, std::vector<std::string>& problems);

// The model at a resource path, read once per process: a retry builds from memory. A file that is
// missing, broken or short of a node the game needs is logged and noticed once; what could be
// read of it is still given (an empty model when nothing could).
const Model& LoadModel(engine::Engine& engine, std::string_view path);
// How many model files were read since the process started.
int ModelFilesRead();

// Builds every node of the model under `parent` as an object of the node's name.
void BuildModel(const Model& model, engine::GameObject& parent);
// The mesh of one node, the built-in cube when the model lacks it.
engine::render::MeshPtr NodeMesh(engine::Engine& engine, std::string_view path, const std::string& node);

}  // namespace look
