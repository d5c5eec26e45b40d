/*
 * Turns a model's parts into posed child objects whose renderers are given the parts' own mesh and
 * material pointers, without cloning.
 */
#include "engine/render/model.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace engine::render {

std::vector<GameObject*> BuildModel(GameObject& parent, const Model& model) {
  std::vector<GameObject*> out;
  out.reserve(model.parts.size());
  for (std::size_t i = 0; i < model.parts.size(); ++i) {
    const ModelPart& part = model.parts[i];
    // The number counts named parts too: a nameless third part of "Tree" becomes "Tree_2".
    GameObject& child = parent.CreateChild(part.name.empty() ? model.name + "_" + std::to_string(i) : part.name);
    child.transform().SetLocalPosition(part.position);
    child.transform().SetLocalEulerAngles(part.eulerAngles);
    child.transform().SetLocalScale(part.scale);
    child.AddComponent<MeshRenderer>(part.mesh, part.material);
    out.push_back(&child);
  }
  return out;
}

}  // namespace engine::render
