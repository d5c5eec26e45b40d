#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/spare_nodes.h"

namespace engine::audio {

// Plays voices on the default output device through OpenAL: one AL source per voice, one
// AL buffer per clip (made on first play, freed once the clip is gone).
class OpenALBackend : public AudioBackend {
 public:
  // Nothing when no device opens; `why` then says what failed.
  static std::unique_ptr<OpenALBackend> Open(std::string* why = nullptr);
  ~OpenALBackend() override;

  const char* name() const override { return "openal"; }
  VoiceId Start(const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Seek(VoiceId voice, double seconds) override;
  bool IsFinished(VoiceId voice) override;
  double Position(VoiceId voice) override;
  void Advance(double realSeconds) override;

  const std::string& deviceName() const { return deviceName_; }
  std::size_t bufferCount() const { return buffers_.size(); }

 private:
  OpenALBackend(void* device, void* context);
  struct Voice {
    unsigned source;
    ClipPtr clip;
  };
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    unsigned id;
  };
  unsigned BufferFor(const ClipPtr& clip);
  unsigned TakeSource();
  void FreeUnusedBuffers();
  Voice* Find(VoiceId voice);

  void* device_;  // ALCdevice, kept opaque so the AL headers stay out of ours
  void* context_;
  std::string deviceName_;
  std::map<VoiceId, Voice> voices_;
  SpareNodes<std::map<VoiceId, Voice>> spareVoices_;
  std::vector<unsigned> idleSources_;
  std::size_t sourceCount_ = 0;
  std::map<const AudioClip*, Buffer> buffers_;
  VoiceId nextId_ = 1;
  double sinceSweep_ = 0.0;
};

}  // namespace engine::audio
