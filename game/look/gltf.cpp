// tinygltf's one implementation, shared by the game and the model tool: compiled once, not with
// each of them.
#define TINYGLTF_IMPLEMENTATION
#include "game/look/gltf.h"
