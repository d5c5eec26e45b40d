/*
 * Replaces single-use meshes that share a material with one merged mesh. The drawable renderers
 * are first gathered with their matrices relative to the root, then grouped by material, and each
 * group of two or more is baked into a new child. The source renderers are switched off
 * afterwards, and since gathering skips those, a later call passes over them.
 */
#include "engine/render/static_batch.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace engine::render {
namespace {

struct Part {
  // Not owned: the object tree must keep the component alive while the parts are in use.
  MeshRenderer* renderer;
  glm::mat4 toRoot;
};

struct Group {
  MaterialPtr material;
  std::vector<Part> parts;
};

// `toRoot` starts as the identity, so the root's own transform is left out; the merged child
// inherits it from the root instead.
void Gather(GameObject& object, const glm::mat4& toRoot, std::vector<Part>& out) {
  for (auto& c : object.components()) {
    auto* r = dynamic_cast<MeshRenderer*>(c.get());
    if (r && r->enabled() && r->mesh() && r->sharedMaterial()) out.push_back({r, toRoot});
  }
  for (auto& child : object.children())
    if (child->activeSelf()) Gather(*child, toRoot * child->transform().localMatrix(), out);
}

// A mesh drawn more than once is instanced already, in one call with every other copy of it in the
// scene: merging those copies would only add a call. Meshes of their own, one call each, are merged.
std::vector<Group> GroupsOfSingleMeshes(const std::vector<Part>& parts) {
  std::vector<Group> groups;
  for (const Part& p : parts) {
    // Counts the part itself, so 1 means unique. Materials are not compared: a mesh used once with
    // each of two materials counts twice and is left alone.
    int uses = 0;
    for (const Part& q : parts) uses += q.renderer->mesh() == p.renderer->mesh();
    if (uses > 1) continue;
    Group* group = nullptr;
    for (Group& g : groups)
      if (g.material == p.renderer->sharedMaterial()) group = &g;
    if (!group) group = &groups.emplace_back(Group{p.renderer->sharedMaterial(), {}});
    group->parts.push_back(p);
  }
  return groups;
}

glm::mat3 NormalMatrix(const glm::mat4& m) {
  const glm::mat3 l(m);
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale: scaling
  // x by 2 turns (1, 1, 0) into (0.5, 1, 0). A matrix that flattens the shape has no inverse and
  // is used as it is.
  return std::abs(glm::determinant(l)) < 1e-12f ? l : glm::transpose(glm::inverse(l));
}

MeshPtr Merge(const Group& g) {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (const Part& p : g.parts) {
    const Mesh& mesh = *p.renderer->mesh();
    const glm::mat3 turn = NormalMatrix(p.toRoot);
    // Indices restart at 0 in each mesh; after a first part of 24 vertices, the second part's
    // index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const MeshVertex& v : mesh.vertices()) {
      const glm::vec3 n = turn * v.normal;
      const float len = glm::length(n);
      vertices.push_back({glm::vec3(p.toRoot * glm::vec4(v.position, 1.0f)), len > 0.0f ? n / len : v.normal, v.uv});
    }
    for (std::uint32_t i : mesh.indices()) indices.push_back(base + i);
  }
  return std::make_shared<const Mesh>(g.material->name + " (static)", std::move(vertices), std::move(indices));
}

}  // namespace

int CombineStaticMeshes(GameObject& root) {
  std::vector<Part> parts;
  Gather(root, glm::mat4(1.0f), parts);
  int merged = 0;
  for (const Group& g : GroupsOfSingleMeshes(parts)) {
    if (g.parts.size() < 2) continue;
    // Added only after gathering is done, so the walk over the children neither sees the new child
    // nor has its list changed underneath it.
    auto& holder = root.CreateChild(g.material->name + " (static)");
    holder.SetLayer(root.layer());
    holder.AddComponent<MeshRenderer>(Merge(g), g.material);
    for (const Part& p : g.parts) p.renderer->SetEnabled(false);
    merged += static_cast<int>(g.parts.size());
  }
  return merged;
}

}  // namespace engine::render
