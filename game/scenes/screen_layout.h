#pragma once
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "game/localisation/translation_types.h"

class GameUIManager;
class InventoryManager;
class TranslationManager;
class AudioManager;
class FreePlayerMovement;

// The game scene's screen: the canvas with the run display, the boxes and every window, wired
// into the screen manager, the inventory's counters and the translated texts.
engine::GameObject& BuildScreen(engine::Scene& scene, GameUIManager& ui, InventoryManager& inventory,
                                TranslationManager& translations, AudioManager& audio, FreePlayerMovement& walker);

// A label, and a screen::Button's caption, that follow the chosen language and shrink to fit.
engine::ui::Text& Translated(TranslationManager& t, engine::GameObject& parent, const std::string& name,
                             TranslationKey key, int size, glm::vec2 pos, glm::vec2 box = {900, 160});
void Caption(TranslationManager& t, engine::GameObject& button, TranslationKey key);
