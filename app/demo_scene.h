#pragma once
#include "engine/core/engine.h"

// A small scene for the headless runner until the game scene exists: the dispatchers and a few
// objects that move, start routines and leave.
void RegisterDemoScene(engine::Engine& engine);
