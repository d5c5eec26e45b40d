/*
 * Builds the primitive meshes once, on the first UnitShapes call, and lends the same set to every
 * later caller, among them ShapesModel, which puts them in a model of their own.
 */
#include "engine/render/solid_builder.h"
#include "tools/model_gen/models.h"

namespace modelgen {

using engine::render::Place;
using engine::render::SolidBuilder;

const Shapes& UnitShapes() {
  // The entries are positional, so their order must stay in step with the fields of Shapes.
  static const Shapes s{
      engine::render::meshes::Cube(),
      SolidBuilder().Ball(glm::mat4(1.0f), 8, 5).Build("FacetBall"),
      SolidBuilder().Prism(glm::mat4(1.0f), 10).Build("Drum"),
      SolidBuilder().Prism(glm::mat4(1.0f), 7, 0.0f).Build("Cone"),
      // A three-sided prism lying along x, its ridge up.
      SolidBuilder().Prism(Place({}, glm::vec3(1.0f), {0, 0, 90}), 3).Build("Roof"),
  };
  return s;
}

Model ShapesModel() {
  const Shapes& s = UnitShapes();
  Model m{"Shapes", {}};
  Node root;
  for (const auto& mesh : {s.cube, s.ball, s.drum, s.cone, s.roof})
    root.Show(mesh->name(), mesh, "Shape", glm::vec4(1.0f));
  m.nodes = std::move(root.children);
  return m;
}

}  // namespace modelgen
