#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class GameObject;
}

namespace bot {

// A sign on the island that takes wood while the character stands on it.
struct Sign {
  enum Kind { Item, StartingWood, OfflineEarnings };
  Kind kind = Item;
  glm::vec2 at{0.0f};  // world x, z
  int cost = 0;        // wood still missing
  bool open = true;    // still takes wood
};

// The sign to spend the wood on: the locked item closest to unlocking (the biome moves on when all
// are), then the starting-wood bonus (every later run starts richer), then offline earnings.
// -1 when none takes wood.
int ChooseSign(const std::vector<Sign>& signs);

// The stick value that walks from `from` onto `to`: full tilt toward it, nothing once within `arrive`.
glm::vec2 StickToward(glm::vec2 from, glm::vec2 to, float arrive);

// The island's signs as the scene holds them.
std::vector<Sign> ReadSigns(const engine::GameObject& island);

}  // namespace bot
