/*
 * Turns model files into objects on screen. LoadModel reads a file's bytes, passes them to
 * ReadModel, checks the result against the node names listed in ModelUses and reports what is
 * wrong; BuildModel and NodeMesh then work from the kept model without touching the disk. The kept
 * models and the read counter are plain statics with no lock, so loading belongs on one thread.
 */
#include "game/look/model_file.h"

#include <deque>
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
  // The notice quotes only the first problem; the others are in the log alone.
  if (!problems.empty()) engine.notices.Post("model:" + file, "A model file is damaged: " + problems.front());
}

}  // namespace

// The first match wins. The extra colour parts of a node carry its name too but are stored after
// it, so the node itself is found before its parts. The pointer goes into `nodes` and lasts only
// while that vector is unchanged.
const ModelNode* Model::Find(const std::string& name) const {
  for (const auto& n : nodes)
    if (n.name == name) return &n;
  return nullptr;
}

// An empty list means no node is required by name. A name looked up in code but not listed here
// goes unreported when the file lacks it.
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

const Model& LoadModel(engine::Engine& engine, std::string_view path) {
  // By resource path, then content folder: a level's build asks for its models hundreds of times,
  // and looks them up without making a string.
  struct Kept {
    std::string root;
    Model model;
  };
  static std::map<std::string, std::deque<Kept>, std::less<>> kept;  // a deque keeps the models in place
  auto it = kept.find(path);
  if (it == kept.end()) it = kept.emplace(std::string(path), std::deque<Kept>{}).first;
  // The same path under another content root is another model, so both the path and the root must
  // match.
  for (const Kept& k : it->second)
    if (k.root == engine.resources.root()) return k.model;
  // Counted before the read, so a missing file adds one as well.
  ++filesRead;
  const std::string name = it->first + ".glb";
  std::vector<std::string> problems;
  std::optional<Model> model;
  if (const auto bytes = engine::platform::ReadFile(engine.resources.FilePath(it->first, ".glb"))) {
    model = ReadModel(*bytes, name, problems);
  } else {
    problems.push_back(name + ": (file): is missing or cannot be read");
  }
  if (!model) model.emplace().file = name;
  for (const auto& use : ModelUses())
    if (path == use.path) CheckNeededNodes(*model, use.nodes, problems);
  Report(engine, name, problems);
  return it->second.emplace_back(Kept{engine.resources.root(), std::move(*model)}).model;
}

void CheckNeededNodes(const Model& model, const std::vector<const char*>& needed, std::vector<std::string>& problems) {
  for (const char* node : needed)
    if (!model.Find(node))
      problems.push_back(model.file + ": " + node + ": the game needs this node and the file lacks it");
}

int ModelFilesRead() { return filesRead; }

void BuildModel(const Model& model, engine::GameObject& parent) {
  // Kept between calls: a level builds hundreds of models.
  thread_local std::vector<engine::GameObject*> made;
  made.clear();
  for (const auto& n : model.nodes) {
    // `made` runs parallel to `model.nodes`, so a parent's index finds its object. This relies on
    // parents coming before their children.
    auto& g = (n.parent < 0 ? parent : *made[n.parent]).CreateChild(n.name);
    g.transform().SetLocalPosition(n.position);
    g.transform().SetLocalScale(n.scale);
    if (n.rotation) g.transform().SetLocalRotation(*n.rotation);
    if (n.mesh) {
      auto& r = g.AddComponent<engine::render::MeshRenderer>();
      r.SetMesh(n.mesh);
      // The palette goes by name alone: nodes of different models with one material name share the
      // material, in the colour that was asked for first.
      r.SetSharedMaterial(n.clear ? palette::Clear(n.material.c_str(), n.colour)
                                  : palette::Of(n.material.c_str(), n.colour));
    }
    made.push_back(&g);
  }
}

engine::render::MeshPtr NodeMesh(engine::Engine& engine, std::string_view path, const std::string& node) {
  // A node that exists but draws nothing gives the cube too.
  const ModelNode* n = LoadModel(engine, path).Find(node);
  return n && n->mesh ? n->mesh : engine::render::meshes::Cube();
}

}  // namespace look
