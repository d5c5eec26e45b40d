/*
 * Keeps the list of voices for the audio sources and mirrors it onto one backend. Each frame
 * OnInput takes over a device that has finished opening, pushes the current levels, advances the
 * backend and then drops finished voices; OnDraw pushes the levels again so changes made during
 * the frame are heard. A voice stays in the list until it is stopped or swept, and the list stays
 * in starting order, which decides what is replaced when it is full.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/recording_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/str.h"
#include "engine/platform/background_task.h"

namespace engine::audio {

std::optional<AudioMode> ParseAudioMode(const std::string& text) {
  if (text == "openal") return AudioMode::OpenAL;
  if (text == "record") return AudioMode::Record;
  if (text == "off") return AudioMode::Off;
  return std::nullopt;
}

const char* AudioModeName(AudioMode mode) {
  switch (mode) {
    case AudioMode::OpenAL: return "openal";
    case AudioMode::Record: return "record";
    case AudioMode::Off: return "off";
  }
  return "?";
}

AudioMode ChooseAudioMode(bool headless) {
  // An empty variable counts as unset, so it gives the default without a warning.
  if (const char* env = std::getenv("TIMBER_AUDIO"); env && *env) {
    if (auto mode = ParseAudioMode(env)) return *mode;
    Log::Warning(Str("TIMBER_AUDIO=", env, " is not openal, record or off; using the default"));
  }
  return headless ? AudioMode::Record : AudioMode::OpenAL;
}

// Null arguments are replaced here, so the rest of the class uses backend_ and mixer_ without
// checking them.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, MixerPtr mixer)
    : backend_(backend ? std::move(backend) : std::make_unique<RecordingBackend>()),
      mixer_(mixer ? std::move(mixer) : AudioMixer::CreateDefault()) {}

AudioSystem::~AudioSystem() {
  for (const Voice& v : voices_) backend_->Stop(v.id);
  // A device still opening is waited for, then closed with what it opened.
  if (opening_) opening_->Take();
}

// The result is not null in any mode: a device that fails to open is logged and replaced by a
// recording backend.
std::unique_ptr<AudioBackend> AudioSystem::MakeBackend(AudioMode mode) {
  if (mode == AudioMode::Off) return std::make_unique<RecordingBackend>(0);
  if (mode == AudioMode::OpenAL) {
    std::string why;
    if (auto openal = OpenALBackend::Open(&why)) {
      Log::Info("Audio: playing on " + openal->deviceName());
      return openal;
    }
    Log::Warning("Audio: " + why + "; sounds are recorded, not heard");
  }
  return std::make_unique<RecordingBackend>();
}

AudioSystem& AudioSystem::Add(Engine& engine, AudioMode mode) {
#ifdef __EMSCRIPTEN__
  return engine.AddSystem<AudioSystem>(MakeBackend(mode));
#else
  if (mode != AudioMode::OpenAL) return engine.AddSystem<AudioSystem>(MakeBackend(mode));
  auto& system = engine.AddSystem<AudioSystem>(std::make_unique<RecordingBackend>());
  // The opener captures nothing, so the thread that runs it shares no state with the system.
  system.OpenLater([](std::string& why) -> std::unique_ptr<AudioBackend> { return OpenALBackend::Open(&why); });
  return system;
#endif
}

void AudioSystem::OpenLater(Opener open) {
  // The backend and the failure reason travel back together in one Opened value; voices_ and
  // backend_ are left alone until TakeOpened runs.
  opening_ = std::make_unique<platform::BackgroundTask<Opened>>([open = std::move(open)] {
    Opened out;
    out.backend = open(out.why);
    return out;
  });
}

void AudioSystem::TakeOpened() {
  // Take waits if the task is still running, which AwaitOpened relies on; OnInput checks Ready
  // first so that a frame does not stall.
  Opened opened = opening_->Take();
  opening_.reset();
  if (!opened.backend) {
    Log::Warning("Audio: " + opened.why + "; sounds are recorded, not heard");
    return;
  }
  Log::Info(Str("Audio: playing on ", opened.backend->name()));
  RecordingBackend* kept = recording();
  // Each surviving voice is started again on the new backend from what the recording holds: a
  // record at position 1.5 starts 1.5 seconds in, with its latest gain, pitch and loop setting.
  // Returning true drops a voice that has no record, has ended, or has lost its source.
  std::erase_if(voices_, [&](Voice& v) {
    const RecordingBackend::VoiceRecord* r = kept ? kept->Find(v.id) : nullptr;
    if (!r || r->endTime >= 0 || v.Gone()) return true;
    VoiceStart start;
    start.clip = r->clip;
    start.sourceName = r->sourceName;
    start.groupName = r->groupName;
    start.gain = r->currentGain;
    start.pitch = r->currentPitch;
    start.loop = r->currentLoop;
    start.oneShot = r->oneShot;
    start.offsetSeconds = r->position;
    v.id = opened.backend->Start(start);
    // Start sets the voice playing, so one that was paused has to be paused again right away.
    if (v.id && v.paused) opened.backend->SetPaused(v.id, true);
    return v.id == 0;
  });
  // The swap comes last because `kept` and its records belong to the old backend, which is
  // destroyed here.
  backend_ = std::move(opened.backend);
}

RecordingBackend* AudioSystem::recording() { return dynamic_cast<RecordingBackend*>(backend_.get()); }

namespace {
// Size and modification time, or empty for a file that cannot be looked at.
std::string FileStamp(const std::string& file) {
  // The error_code overloads report a missing file through `error` instead of throwing.
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return {};
  const auto written = std::filesystem::last_write_time(file, error);
  if (error) return {};
  // A rewrite of the same size shows in the time, and one within the same clock tick shows in the
  // size if that changed.
  return std::to_string(size) + ":" + std::to_string(written.time_since_epoch().count());
}
}  // namespace

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const Resources& resources, const std::string& path) {
  // A file written since it was read is read again: content edited between two loads is not stale.
  const std::string stamp = FileStamp(resources.FilePath(path, ".wav"));
  // The cache holds weak references, so it does not keep a clip alive; an entry whose clip was
  // freed fails the lock and the file is read again.
  Cached& cached = clips_[path];
  if (auto live = cached.clip.lock(); live && cached.stamp == stamp) return live;
  if (failedClips_.count(path)) return nullptr;
  // The qualified name reaches the free function rather than this method. The stamp was taken
  // before this read, so a file written in the meantime will not match at the next call and is
  // read again.
  auto loaded = engine::audio::LoadClip(resources, path);
  if (loaded)
    cached = {loaded, stamp};
  else
    failedClips_.insert(path);
  return loaded;
}

std::size_t AudioSystem::voiceCount(const AudioSource& source) const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; }));
}

// Volume 0.5, scale 0.5 and a group at -20 dB give 0.5 * 0.5 * 0.1 = 0.025. Without a group the
// mixer factor is 1.
float AudioSystem::GainOf(const AudioSource& source, float scale) const {
  if (source.mute) return 0.0f;
  const float mixerGain = source.outputAudioMixerGroup ? source.outputAudioMixerGroup->EffectiveGain() : 1.0f;
  return source.volume() * scale * mixerGain;
}

VoiceId AudioSystem::StartVoice(const AudioSource& source, const ClipPtr& clip, bool oneShot, float scale,
                                double offset) {
  if (static_cast<int>(voices_.size()) >= maxVoices_) {
    // New voices go in at the back and removals keep the order, so the first one-shot found is the
    // oldest, whichever source it belongs to.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
    if (oldest == voices_.end()) {
      // The count is shared with refusals by the backend below, so one warning is logged for the
      // first refusal of either kind.
      if (refused_++ == 0)
        Log::Warning(
            Str("Audio: all ", maxVoices_, " voices hold looping or main clips; '", clip->name(), "' is not played"));
      return 0;
    }
    ++stolen_;
    StopVoice(oldest->id);
  }
  VoiceStart start;
  start.clip = clip;
  start.sourceName = source.gameObject().name();
  start.groupName = source.outputAudioMixerGroup ? source.outputAudioMixerGroup->name() : "";
  start.gain = GainOf(source, scale);
  start.pitch = source.pitch();
  // One-shots do not loop, so they run out and give their place back.
  start.loop = !oneShot && source.loop;
  start.oneShot = oneShot;
  start.offsetSeconds = offset;
  const VoiceId id = backend_->Start(start);
  if (!id) {
    if (refused_++ == 0) Log::Warning(Str("Audio: the ", backend_->name(), " backend refused '", clip->name(), "'"));
    return 0;
  }
  // The token is stored beside the raw source pointer so that Gone() can tell when that pointer
  // must no longer be followed.
  voices_.push_back({id, &source, source.token(), oneShot, scale, source.pitch(), false});
  return id;
}

void AudioSystem::StopVoice(VoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
  // An id whose voice has already ended is ignored, so Play can pass its old main_ without
  // checking.
  if (it == voices_.end()) return;
  backend_->Stop(id);
  voices_.erase(it);
}

// Sources are matched by address and not dereferenced, so this can be called from the source's
// destructor.
void AudioSystem::StopVoices(const AudioSource& source) {
  for (const Voice& v : voices_)
    if (v.source == &source) backend_->Stop(v.id);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; }),
                voices_.end());
}

void AudioSystem::PauseVoices(const AudioSource& source, bool paused) {
  for (Voice& v : voices_)
    if (v.source == &source && v.paused != paused) {
      v.paused = paused;
      backend_->SetPaused(v.id, paused);
    }
}

// Zero is the id of a refused start and is not live. `paused` is written only when the voice is
// found.
bool AudioSystem::IsLive(VoiceId id, bool* paused) const {
  if (!id) return false;
  for (const Voice& v : voices_)
    if (v.id == id) {
      if (paused) *paused = v.paused;
      return true;
    }
  return false;
}

void AudioSystem::OnSceneUnload(Engine&) {
  // Locking turns the weak references into owning ones; clips that nothing holds by now are left
  // out.
  for (auto& [path, cached] : clips_)
    if (ClipPtr live = cached.clip.lock()) carried_.push_back(std::move(live));
}

void AudioSystem::OnInput(Engine& engine) {
  carried_.clear();
  if (opening_ && opening_->Ready()) TakeOpened();
  Sync();  // changes made since the last draw belong to the time they were made, not to this frame's
  backend_->Advance(engine.time.unscaledDeltaTime);
  // Finished voices give their place back; a source gone without saying so loses its voices.
  std::erase_if(voices_, [&](const Voice& v) {
    if (!v.Gone() && !backend_->IsFinished(v.id)) return false;
    // Finished voices are stopped too, because that is how the OpenAL backend gets its source back
    // for reuse.
    backend_->Stop(v.id);
    return true;
  });
}

void AudioSystem::OnDraw(Engine&) { Sync(); }

void AudioSystem::Sync() {
  for (const Voice& v : voices_) {
    // The source pointer may dangle here; the voice itself is removed in the next OnInput.
    if (v.Gone()) continue;
    backend_->SetGain(v.id, GainOf(*v.source, v.scale));
    // One-shots follow volume, mute and mixer changes but keep their starting pitch.
    if (!v.oneShot) {
      backend_->SetPitch(v.id, v.source->pitch());
      backend_->SetLoop(v.id, v.source->loop);
    }
  }
}

}  // namespace engine::audio
