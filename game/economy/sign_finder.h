#pragma once
#include <glm/glm.hpp>

#include "engine/core/game_object.h"

class Island;

// The island's sign nearest to `from` (across the ground, height aside) that can still take wood: a
// locked item, or a bonus sign below its last level. Null when there is none.
engine::GameObject* NearestSignTakingWood(const Island& island, glm::vec3 from);
