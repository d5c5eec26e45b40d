/*
 * Reads a model's bytes and appends each finding to `problems`, the one way results leave; an
 * unreadable model ends the check before its nodes and budget are looked at.
 */
#include "game/scenes/model_check.h"

#include "game/look/model_file.h"

void CheckModelBytes(const std::string& bytes, const std::string& file, const std::vector<const char*>& needed,
                     std::vector<std::string>& problems, int budget) {
  const auto model = look::ReadModel(bytes, file, problems);
  if (!model) return;
  look::CheckNeededNodes(*model, needed, problems);
  if (model->triangles <= budget) return;
  // Named by its heaviest node, where slimming it down pays most.
  const look::ModelNode* heaviest = nullptr;
  // Nodes without a mesh are passed over, so "(file)" stands in when none has one.
  for (const auto& n : model->nodes)
    if (n.mesh && (!heaviest || n.mesh->triangleCount() > heaviest->mesh->triangleCount())) heaviest = &n;
  problems.push_back(file + ": " + (heaviest ? heaviest->name : std::string("(file)")) + ": the model draws " +
                     std::to_string(model->triangles) + " triangles, more than the budget of " +
                     std::to_string(budget));
}
