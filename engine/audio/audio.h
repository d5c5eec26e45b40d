#pragma once
// The audio module: clips, sources, the mixer in decibels and the system that plays them.
// Known limits: WAV only, whole clips in memory (no streaming); no positional sound; mixer
// groups carry a level and no effects; a one-shot keeps the pitch it started with.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/audio/wav.h"
