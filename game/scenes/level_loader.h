#pragma once
#include <string>

#include "engine/core/engine.h"
#include "game/scenes/level_file.h"

// Builds a level template from its file: "Levels/Level_7" → content/Levels/Level_7.json.
// A missing or refused file is logged (with every problem, naming file, entry and field) and
// gives null; nothing is built then.
engine::GameObject* InstantiateLevel(engine::Engine& engine, const std::string& resourcePath);
// The objects of checked settings, under a new root of the active scene that carries `Level`.
engine::GameObject& BuildLevel(engine::Engine& engine, const LevelSettings& settings, const std::string& name);
