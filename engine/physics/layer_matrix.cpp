/*
 * Keeps a row of bits per layer for the layers it collides with, changing both rows of a pair
 * together so the answer is the same in either order.
 */
#include "engine/physics/layer_matrix.h"

#include <string>

#include "engine/core/log.h"

namespace engine::physics {

void LayerMatrix::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) {
    Log::Error("IgnoreLayerCollision: layers must be 0..31 (got " + std::to_string(a) + ", " + std::to_string(b) + ")");
    return;
  }
  if (ignore) {
    rows_[a] &= ~LayerBit(b);
    rows_[b] &= ~LayerBit(a);
  } else {
    rows_[a] |= LayerBit(b);
    rows_[b] |= LayerBit(a);
  }
}

bool LayerMatrix::GetIgnoreLayerCollision(int a, int b) const {
  // An invalid layer reads as ignored.
  if (!Valid(a) || !Valid(b)) return true;
  return (rows_[a] & LayerBit(b)) == 0;
}

}  // namespace engine::physics
