#pragma once
// The audio module: clips, sources, the mixer in decibels and the system that plays them.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/audio/wav.h"
