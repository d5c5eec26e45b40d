#pragma once
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/resources.h"

class AudioManager;
class BackgroundMusic;

// Resource paths of the game's sounds, one per clip field ("Sounds/Click" -> content/Sounds/Click.wav).
namespace sound_content {
constexpr const char* CLICK = "Sounds/Click";
constexpr const char* SHOT = "Sounds/Shot";
constexpr const char* WIN = "Sounds/Win";
constexpr const char* LEVEL_UP = "Sounds/LevelUp";
constexpr const char* GREEN_GATE = "Sounds/GreenGate";
constexpr const char* RED_GATE = "Sounds/RedGate";
constexpr const char* FIREWORK = "Sounds/Firework";
constexpr const char* MONEY_PICK = "Sounds/MoneyPick";
constexpr const char* DROP_BASE_BREAK = "Sounds/DropBaseBreak";
constexpr const char* DENIED = "Sounds/Denied";
constexpr const char* BG_MUSIC = "Sounds/BgMusic";
}  // namespace sound_content

// Sets the ten effect clips of `manager` from the content folder, shared through the audio
// system's clip cache. A clip that cannot be loaded stays empty and is logged by the loader.
void LoadSoundContent(AudioManager& manager, engine::audio::AudioSystem& audio, const engine::Resources& resources);
void LoadSoundContent(BackgroundMusic& music, engine::audio::AudioSystem& audio, const engine::Resources& resources);
