#pragma once
#include "engine/core/engine.h"
#include "game/save/save_types.h"

// Builds the island template of a biome from "Islands/Island_<Biome>"; a missing or refused file is
// logged and gives null.
engine::GameObject* InstantiateIsland(engine::Engine& engine, BiomeType biome);
// The biome's island; when its file cannot be built, the first other biome's island that can, with
// the biome's look, and when none can, the built-in island. Each refusal is logged and told to the player.
engine::GameObject& InstantiateIslandFor(engine::Engine& engine, BiomeType biome);
