#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

using VoiceId = std::uint32_t;  // 0 is no voice

// What a voice starts with; the names are kept for the record of what was played.
struct VoiceStart {
  ClipPtr clip;
  std::string sourceName;
  std::string groupName;
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  double offsetSeconds = 0.0;
};

// Plays voices: one clip each, with a gain and a pitch that may change while it plays.
// The audio system keeps which source owns which voice; a backend knows only voices.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  // 0 when no voice could be had.
  virtual VoiceId Start(const VoiceStart& start) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void Seek(VoiceId voice, double seconds) = 0;
  // True once a voice reached its end or was stopped (and for ids it never had).
  virtual bool IsFinished(VoiceId voice) = 0;
  // Seconds into the clip.
  virtual double Position(VoiceId voice) = 0;
  // Once a frame with the frame's real time.
  virtual void Advance(double realSeconds) = 0;
};

}  // namespace engine::audio
