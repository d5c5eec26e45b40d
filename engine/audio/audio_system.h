#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/object.h"
#include "engine/core/system.h"

namespace engine {
class Resources;
}

namespace engine::platform {
template <typename T>
class BackgroundTask;
}

namespace engine::audio {

class AudioSource;
class RecordingBackend;

// openal: the sound device (falls back to record when none opens); record: keep and mix
// what was played; off: play and keep nothing.
enum class AudioMode { OpenAL, Record, Off };
std::optional<AudioMode> ParseAudioMode(const std::string& text);
const char* AudioModeName(AudioMode mode);
// TIMBER_AUDIO when it names a mode, else record headless and openal in a window.
AudioMode ChooseAudioMode(bool headless);

// The voices of every audio source, over one backend, and the mixer they are routed through.
// Time here is real time: a game paused with timeScale 0 still hears its sounds out.
class AudioSystem : public EngineSystem {
 public:
  static constexpr int kDefaultMaxVoices = 32;

  explicit AudioSystem(std::unique_ptr<AudioBackend> backend, MixerPtr mixer = AudioMixer::CreateDefault());
  ~AudioSystem() override;

  static std::unique_ptr<AudioBackend> MakeBackend(AudioMode mode);
  // On the desktop the sound device opens on a thread of its own (see OpenLater); elsewhere at once.
  static AudioSystem& Add(Engine& engine, AudioMode mode);

  // Null, with `why` filled, when no backend opens.
  using Opener = std::function<std::unique_ptr<AudioBackend>(std::string& why)>;
  // Plays on the backend `open` makes, once it is made: opening a device can take a while, and no
  // frame waits for it. Until then a recording backend keeps the voices; each is carried over
  // where it would be by then, so nothing played meanwhile is lost. When `open` fails, sounds stay
  // recorded, as when no device opens at once.
  void OpenLater(Opener open);
  bool opening() const { return opening_ != nullptr; }
  // Waits for a backend still opening and plays on it from now (frames take it without waiting).
  void AwaitOpened() {
    if (opening_) TakeOpened();
  }

  AudioBackend& backend() { return *backend_; }
  // The recording backend, or null when another one plays.
  RecordingBackend* recording();
  AudioMixer& mixer() { return *mixer_; }
  const MixerPtr& mixerPtr() const { return mixer_; }
  // A group of the mixer by name ("SFX", "Music"); null when there is none.
  GroupPtr Group(const std::string& name) const { return mixer_->FindGroup(name); }

  // A clip by resource path, loaded once and shared while anything holds it. A path that
  // failed is logged once and not read again.
  std::shared_ptr<AudioClip> LoadClip(const Resources& resources, const std::string& path);

  // When every voice is taken, a new one replaces the oldest one-shot; with none to replace it is refused.
  int maxVoices() const { return maxVoices_; }
  void SetMaxVoices(int count) { maxVoices_ = count < 1 ? 1 : count; }
  std::size_t voiceCount() const { return voices_.size(); }
  std::size_t voiceCount(const AudioSource& source) const;
  std::size_t voicesStolen() const { return stolen_; }
  std::size_t voicesRefused() const { return refused_; }

  void OnInput(Engine& engine) override;
  void OnDraw(Engine& engine) override;
  void OnSceneUnload(Engine& engine) override;

 private:
  friend class AudioSource;
  struct Voice {
    VoiceId id;
    const AudioSource* source;
    std::shared_ptr<ObjectToken> alive;
    bool Gone() const { return !alive || !alive->object; }
    bool oneShot;
    float scale;
    float pitch;  // one-shots keep the pitch they started with
    bool paused;
  };

  VoiceId StartVoice(const AudioSource& source, const ClipPtr& clip, bool oneShot, float scale, double offset);
  void StopVoice(VoiceId id);
  void StopVoices(const AudioSource& source);
  void PauseVoices(const AudioSource& source, bool paused);
  bool IsLive(VoiceId id, bool* paused = nullptr) const;
  float GainOf(const AudioSource& source, float scale) const;
  void Sync();
  void TakeOpened();

  struct Opened {
    std::unique_ptr<AudioBackend> backend;
    std::string why;
  };
  std::unique_ptr<platform::BackgroundTask<Opened>> opening_;
  std::unique_ptr<AudioBackend> backend_;
  MixerPtr mixer_;
  std::vector<Voice> voices_;
  int maxVoices_ = kDefaultMaxVoices;
  std::size_t stolen_ = 0, refused_ = 0;
  struct Cached {
    std::weak_ptr<AudioClip> clip;
    std::string stamp;
  };
  std::map<std::string, Cached> clips_;
  std::set<std::string> failedClips_;
  // The unloaded scene's clips, held until the next frame: a reload asks for the same files again,
  // and reading them anew would be most of its cost.
  std::vector<ClipPtr> carried_;
};

}  // namespace engine::audio
