#pragma once
#include <glm/glm.hpp>

#include "engine/render/material.h"

// The game's colours as shared materials: bright, flat and few, so a model reads at a glance on a
// phone. Every call of one name returns the same material.
namespace palette {
engine::render::MaterialPtr Of(const char* name, glm::vec4 colour);
// A see-through material drawn over the scene (gate sheets, water).
engine::render::MaterialPtr Clear(const char* name, glm::vec4 colour);

inline constexpr glm::vec4 WOOD{0.80f, 0.52f, 0.26f, 1};
inline constexpr glm::vec4 WOOD_DARK{0.52f, 0.31f, 0.14f, 1};
inline constexpr glm::vec4 WOOD_LIGHT{0.95f, 0.78f, 0.50f, 1};
inline constexpr glm::vec4 GOLD{1.00f, 0.80f, 0.16f, 1};
inline constexpr glm::vec4 GOLD_DARK{0.85f, 0.56f, 0.08f, 1};
inline constexpr glm::vec4 STEEL{0.42f, 0.47f, 0.56f, 1};
inline constexpr glm::vec4 STEEL_DARK{0.25f, 0.28f, 0.35f, 1};
inline constexpr glm::vec4 GOOD{0.20f, 0.82f, 0.35f, 1};
inline constexpr glm::vec4 BAD{0.95f, 0.25f, 0.22f, 1};
inline constexpr glm::vec4 WHITE{0.97f, 0.97f, 0.97f, 1};
inline constexpr glm::vec4 INK{0.12f, 0.12f, 0.15f, 1};
inline constexpr glm::vec4 ROCK{0.58f, 0.58f, 0.62f, 1};
inline constexpr glm::vec4 LEAVES{0.30f, 0.72f, 0.28f, 1};
inline constexpr glm::vec4 PINE{0.16f, 0.50f, 0.30f, 1};
inline constexpr glm::vec4 CACTUS{0.30f, 0.66f, 0.32f, 1};
inline constexpr glm::vec4 WATER{0.25f, 0.62f, 0.95f, 0.85f};
}  // namespace palette
