#pragma once
#include "engine/core/scene.h"

class GameUIManager;
class TranslationManager;
class FreePlayerMovement;

// The first-time player's hints (steer, walk) and the guide to the signs while wood holds the
// next-level button, on the game screen's `canvas`; the guide's mark on a sign is a world object of `scene`.
void BuildHints(engine::Scene& scene, engine::GameObject& canvas, GameUIManager& ui, TranslationManager& translations,
                FreePlayerMovement& walker);
