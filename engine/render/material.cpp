/*
 * Copies a material by value, so the clone keeps the same texture id.
 */
#include "engine/render/material.h"

namespace engine::render {

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace engine::render
