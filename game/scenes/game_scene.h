#pragma once
#include "engine/core/engine.h"

// "GameScene": every scene-wide object of the game, composed in code.
inline constexpr const char* GAME_SCENE = "GameScene";
void RegisterGameScene(engine::Engine& engine);

// The pieces, for the scene and for tests that need a part of it.
struct GameSceneParts {
  engine::GameObject* dispatchers = nullptr;
  engine::GameObject* character = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* screen = nullptr;
};
GameSceneParts BuildGameScene(engine::Scene& scene);
