#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace replay {

// A fingerprint of where a run stands: the progress record (its player identifier aside), the
// frames run and the game clock, the character's place and the wood it carries. Two runs that
// end alike end with the same hash (16 hex digits).
std::string StateHash(const engine::Engine& engine);

}  // namespace replay
