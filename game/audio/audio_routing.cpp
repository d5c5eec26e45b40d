/*
 * Looks up a mixer group by name in the engine's audio system and assigns it to a source, logging
 * an error when the name is unknown.
 */
#include "game/audio/audio_routing.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/str.h"

void RouteToMixerGroup(engine::audio::AudioSource& pSource, const char* pGroup) {
  // A group already set is kept, so a repeated call changes nothing.
  if (pSource.outputAudioMixerGroup) return;
  auto* system = pSource.engine().GetSystem<engine::audio::AudioSystem>();
  if (!system) return;  // the source itself reports a missing audio system when it plays
  pSource.outputAudioMixerGroup = system->Group(pGroup);
  if (!pSource.outputAudioMixerGroup)
    engine::Log::Error(
        engine::Str("Audio source on '", pSource.gameObject().name(), "': the mixer has no group \"", pGroup, "\""));
}
