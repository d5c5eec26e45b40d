#pragma once
#include <string>

#include "tools/model_gen/model_tree.h"

namespace modelgen {

// The model as the bytes of a glTF 2.0 binary: one buffer, a mesh per shape and colour, a material
// per palette name. The same model always gives the same bytes.
std::string WriteGlb(const Model& model);

}  // namespace modelgen
