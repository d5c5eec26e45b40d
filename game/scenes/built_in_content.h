#pragma once

// A plain level and island compiled into the game, built when no content file of their kind can
// be: the game then goes on, on a simple track, instead of stopping on an empty scene.
const char* BuiltInLevelText();
const char* BuiltInIslandText();

inline constexpr const char* BUILT_IN_LEVEL_FILE = "(built-in level)";
inline constexpr const char* BUILT_IN_ISLAND_FILE = "(built-in island)";
