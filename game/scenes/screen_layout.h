#pragma once
#include "engine/core/scene.h"

class GameUIManager;
class InventoryManager;
class TranslationManager;
class AudioManager;
class FreePlayerMovement;

// The game scene's screen: the canvas with the run display, the boxes and every window, wired
// into the screen manager, the inventory's counters and the translated texts.
engine::GameObject& BuildScreen(engine::Scene& scene, GameUIManager& ui, InventoryManager& inventory,
                                TranslationManager& translations, AudioManager& audio, FreePlayerMovement& walker);
