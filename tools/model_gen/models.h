#pragma once
#include <vector>

#include "tools/model_gen/model_tree.h"

// The game's models, from the same solids its code once built at run time.
namespace modelgen {

// The unit shapes every model shares: the built-in cube, a faceted ball, a drum, a cone, a roof.
struct Shapes {
  engine::render::MeshPtr cube, ball, drum, cone, roof;
};
const Shapes& UnitShapes();

// "Shapes": one node per unit shape, for the models the game sizes to a level.
Model ShapesModel();
// "Character": the lumberjack, his joints as named nodes.
Model CharacterModel();
// The plants and stones, and the island's buildings.
std::vector<Model> SceneryModels();
// The land around the track of each biome.
std::vector<Model> BackdropModels();

}  // namespace modelgen
