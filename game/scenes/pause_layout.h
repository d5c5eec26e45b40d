#pragma once
#include "engine/core/game_object.h"

class GameUIManager;
class TranslationManager;

// The pause button of the run display, clear of the track: top right, under the money counter,
// where the menu's sound box stands before the run. It becomes the screen manager's retry box,
// shown during the run and on the island.
void BuildPauseBox(engine::GameObject& canvas, GameUIManager& ui);

// The pause panel with the settings (music, sound, vibration, and the feedback form where a
// feedback endpoint is set) over every window, and the menu's settings button that opens it.
void BuildPausePanel(engine::GameObject& canvas, GameUIManager& ui, TranslationManager& t);
