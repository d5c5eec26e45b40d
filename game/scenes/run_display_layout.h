#pragma once
#include "engine/core/game_object.h"

class TranslationManager;
class ValueUI;

// Beside the wood counter: the tab with the wood the next bridge takes, and the "+N" pops of wood
// gained, drawn over the run under the windows.
void BuildWoodNeedAndGains(TranslationManager& t, engine::GameObject& canvas, ValueUI& woodCounter);
