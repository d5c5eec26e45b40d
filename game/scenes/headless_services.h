#pragma once
#include <string>

#include "engine/core/engine.h"

// The services the game scene needs, over the device-free backends (null renderer, recorded
// sound, settings in memory): for tests and benchmarks that run the whole game without a window.
void AddHeadlessServices(engine::Engine& engine, const std::string& analyticsPath = "");
