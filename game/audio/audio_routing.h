#pragma once
#include "engine/audio/audio_source.h"

// Sends a source to a group of the engine's mixer unless the scene already chose one.
void RouteToMixerGroup(engine::audio::AudioSource& pSource, const char* pGroup);
