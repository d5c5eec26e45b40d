#pragma once
#include <string>
#include <vector>

// Most triangles one model file may draw: a phone draws every model of a level in a frame.
inline constexpr int MODEL_TRIANGLE_BUDGET = 6000;

// A model file's bytes, read by the game's model reader and then held to what the game needs of it:
// the nodes it builds by name (`needed`) and the triangle budget. Lines "<file>: <node>: <problem>".
void CheckModelBytes(const std::string& bytes, const std::string& file, const std::vector<const char*>& needed,
                     std::vector<std::string>& problems, int budget = MODEL_TRIANGLE_BUDGET);
