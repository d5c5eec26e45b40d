#pragma once
#include "engine/core/engine.h"
#include "game/save/save_types.h"

// Builds the island template of a biome from "Islands/Island_<Biome>"; a missing or refused file is
// logged and gives null.
engine::GameObject* InstantiateIsland(engine::Engine& engine, BiomeType biome);
