#pragma once
#include "engine/core/engine.h"

// The level for a saved level number: the template the template rule names; when that one cannot
// be built (its file missing or refused), the rule's next choice among the replay templates not yet
// tried, and when none can, the built-in level. Each refusal is logged and told to the player.
engine::GameObject& InstantiateLevelFor(engine::Engine& engine, int savedLevel);
