#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

// What an island file holds. Positions are local to the island, whose origin is placed at the
// level's island spawn point; the island bridge leads from there onto the walkable ground.
struct IslandSettings {
  struct Ground {
    glm::vec3 center{0, 0, 20};
    glm::vec2 size{20, 20};
  };
  float bridgeFrom = 0, bridgeTo = 8;
  int bridgePlanks = 4;
  std::vector<Ground> grounds;
};

bool ParseIsland(const std::string& text, const std::string& file, IslandSettings& out,
                 std::vector<std::string>& errors);
