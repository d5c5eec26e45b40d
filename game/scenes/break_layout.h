#pragma once
#include "engine/core/game_object.h"

// The stand-in break that a reward costs without an advertising service: a full-screen panel over
// the whole screen (it takes every press meant for what is under it) and the break that drives it.
void BreakLayout(engine::GameObject& root);
