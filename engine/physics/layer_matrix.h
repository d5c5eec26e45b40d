#pragma once
#include <array>
#include <cstdint>

namespace engine::physics {

constexpr int kLayerCount = 32;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

// Which layers collide with which (symmetric). Every pair collides until told otherwise.
class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(kAllLayers); }

  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // The layers that `layer` collides with, as a mask.
  std::uint32_t Row(int layer) const { return Valid(layer) ? rows_[layer] : 0u; }
  bool operator==(const LayerMatrix& other) const { return rows_ == other.rows_; }

  static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }

 private:
  std::array<std::uint32_t, kLayerCount> rows_;
};

}  // namespace engine::physics
