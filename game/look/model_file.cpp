#include "game/look/model_file.h"

#include <map>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/render/mesh_renderer.h"
#include "game/look/palette.h"

namespace look {
namespace {

int filesRead = 0;

// Problems go to the log and, once per file, to the player: the game still runs without the model.
void Report(engine::Engine& engine, const std::string& file, const std::vector<std::string>& problems) {
  for (const auto& p : problems) engine::Log::Error("Model " + p);
  if (!problems.empty()) engine.notices.Post("model:" + file, "A model file is damaged: " + problems.front());
}

}  // namespace

const ModelNode* Model::Find(const std::string& name) const {
  for (const auto& n : nodes)
    if (n.name == name) return &n;
  return nullptr;
}

const std::vector<ModelUse>& ModelUses() {
  static const std::vector<ModelUse> uses = {
      {"Models/Shapes", {"Cube", "FacetBall", "Drum", "Cone", "Roof"}},
      {"Models/Character", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}},
      {"Models/Tree", {}},
      {"Models/Pine", {}},
      {"Models/SnowPine", {}},
      {"Models/Rock", {}},
      {"Models/Cactus", {}},
      {"Models/Bush", {}},
      {"Models/WoodStore", {}},
      {"Models/GoldStall", {}},
      {"Models/HillsBG", {"Ground", "Relief"}},
      {"Models/DesertBG", {"Ground", "Relief"}},
      {"Models/SnowBG", {"Ground", "Relief", "Caps"}},
      {"Models/ForestBG", {"Ground", "Relief"}},
  };
  return uses;
}

const Model& LoadModel(engine::Engine& engine, const std::string& path) {
  static std::map<std::string, Model> kept;
  const std::string file = engine.resources.FilePath(path, ".glb");
  if (auto it = kept.find(file); it != kept.end()) return it->second;
  ++filesRead;
  std::vector<std::string> problems;
  std::optional<Model> model;
  const std::string name = path + ".glb";
  if (const auto bytes = engine::platform::ReadFile(file)) {
    model = ReadModel(*bytes, name, problems);
  } else {
    problems.push_back(name + ": (file): is missing or cannot be read");
  }
  if (!model) model.emplace().file = name;
  for (const auto& use : ModelUses())
    if (path == use.path) CheckNeededNodes(*model, use.nodes, problems);
  Report(engine, name, problems);
  return kept.emplace(file, std::move(*model)).first->second;
}

void CheckNeededNodes(const Model& model, const std::vector<const char*>& needed, std::vector<std::string>& problems) {
  for (const char* node : needed)
    if (!model.Find(node))
      problems.push_back(model.file + ": " + node + ": the game needs this node and the file lacks it");
}

int ModelFilesRead() { return filesRead; }

void BuildModel(const Model& model, engine::GameObject& parent) {
  std::vector<engine::GameObject*> made;
  made.reserve(model.nodes.size());
  for (const auto& n : model.nodes) {
    auto& g = (n.parent < 0 ? parent : *made[n.parent]).CreateChild(n.name);
    g.transform().SetLocalPosition(n.position);
    g.transform().SetLocalScale(n.scale);
    if (n.rotation) g.transform().SetLocalRotation(*n.rotation);
    if (n.mesh) {
      auto& r = g.AddComponent<engine::render::MeshRenderer>();
      r.SetMesh(n.mesh);
      r.SetSharedMaterial(n.clear ? palette::Clear(n.material.c_str(), n.colour)
                                  : palette::Of(n.material.c_str(), n.colour));
    }
    made.push_back(&g);
  }
}

engine::render::MeshPtr NodeMesh(engine::Engine& engine, const std::string& path, const std::string& node) {
  const ModelNode* n = LoadModel(engine, path).Find(node);
  return n && n->mesh ? n->mesh : engine::render::meshes::Cube();
}

}  // namespace look
