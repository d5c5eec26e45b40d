/*
 * Plays voices through OpenAL by pairing a sample buffer with a source. A clip is converted once
 * and its buffer is shared by the voices that play it, while sources come from a pool and return
 * to it on Stop. Each voice holds its clip, so a periodic sweep can free the buffers of clips that
 * have expired without touching one in use. Calls with an id that has no voice do nothing, or
 * report it as finished at position zero.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/str.h"

namespace engine::audio {
namespace {
// Past what a phone mixes well; the audio system keeps fewer voices than this anyway.
constexpr std::size_t kMaxSources = 64;
constexpr float kMaxGain = 10.0f;  // +20 dB, the mixer's ceiling
}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Open(std::string* why) {
  // A null name asks for the system's default device.
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (why) *why = "no output device opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // Either step can fail, so the context is destroyed only if it was made, and before the device
    // it belongs to is closed.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (why) *why = "no context could be made on the device";
    return nullptr;
  }
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context));
}

OpenALBackend::OpenALBackend(void* device, void* context) : device_(device), context_(context) {
  if (const ALCchar* n = alcGetString(static_cast<ALCdevice*>(device), ALC_DEVICE_SPECIFIER)) deviceName_ = n;
  alListenerf(AL_GAIN, 1.0f);
}

OpenALBackend::~OpenALBackend() {
  // OpenAL refuses to delete a buffer that is still attached to a source, so sources are stopped,
  // detached and deleted first, then the buffers, then the context, and the device last.
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    idleSources_.push_back(v.source);
  }
  voices_.clear();
  for (unsigned s : idleSources_) alDeleteSources(1, &s);
  for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
  // A context must not be current when it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenALBackend::BufferFor(const ClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    // Buffers are keyed by the clip's address, which can be reused after a clip is freed;
    // comparing the locked reference tells the two clips apart.
    if (it->second.clip.lock() == clip) return it->second.id;
    alDeleteBuffers(1, &it->second.id);  // a freed clip whose address came back
    buffers_.erase(it);
  }
  std::vector<std::int16_t> pcm(clip->data().size());
  // Clamping first keeps a sample such as 1.5 from overflowing 16 bits: it becomes 32767, and 0.5
  // becomes 16383 after truncation.
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::clamp(clip->data()[i], -1.0f, 1.0f) * 32767.0f);
  // Clears any earlier error, so that the check below speaks for this upload alone.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    Log::Error(Str("OpenAL could not take clip '", clip->name(), "' (error ", error, ")"));
    if (id) alDeleteBuffers(1, &id);
    return 0;
  }
  buffers_[clip.get()] = {clip, id};
  return id;
}

unsigned OpenALBackend::TakeSource() {
  if (!idleSources_.empty()) {
    // A reused source keeps the flat settings made when it was created; Start sets the rest anew.
    const unsigned s = idleSources_.back();
    idleSources_.pop_back();
    return s;
  }
  // The count covers sources created, idle or busy, and does not go down when a voice stops.
  if (sourceCount_ >= kMaxSources) return 0;
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  ++sourceCount_;
  // Flat, non-positional sound: the game's effects and music are not placed in the world.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
  // A source's maximum gain is 1 by default, which would cut off any boost above 0 dB.
  alSourcef(s, AL_MAX_GAIN, kMaxGain);
  return s;
}

OpenALBackend::Voice* OpenALBackend::Find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

VoiceId OpenALBackend::Start(const VoiceStart& start) {
  if (!start.clip) return 0;
  // The buffer is fetched before a source is taken, so a clip OpenAL rejects does not use up a
  // source.
  const unsigned buffer = BufferFor(start.clip);
  if (!buffer) return 0;
  const unsigned source = TakeSource();
  if (!source) return 0;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, std::min(start.gain, kMaxGain));
  alSourcef(source, AL_PITCH, start.pitch);
  alSourcei(source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
  // An offset at or past the end is out of range for AL; the last frame ends the voice at once instead.
  const double lastFrame = static_cast<double>(start.clip->samples() - 1) / start.clip->frequency();
  // One second of sound at 44100 Hz has its last frame at 44099/44100 s, so an offset of 1.0 is
  // pulled back to that.
  alSourcef(source, AL_SEC_OFFSET, static_cast<float>(std::clamp(start.offsetSeconds, 0.0, lastFrame)));
  alSourcePlay(source);
  const VoiceId id = nextId_++;
  spareVoices_.Insert(voices_, id) = {source, start.clip};
  return id;
}

void OpenALBackend::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  // A buffer can be detached only once the source is stopped, and an idle source left attached
  // would keep the sweep from deleting it.
  alSourcei(it->second.source, AL_BUFFER, 0);
  idleSources_.push_back(it->second.source);
  // The clip is released before the entry goes to spareVoices_, so a stopped voice does not hold
  // its samples in memory.
  it->second.clip.reset();
  spareVoices_.Keep(voices_, it);
}

void OpenALBackend::SetGain(VoiceId voice, float gain) {
  // Nested groups can multiply past the ceiling: 20 dB under 20 dB is a gain of 100, held here to
  // 10.
  if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, std::min(gain, kMaxGain));
}
void OpenALBackend::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) alSourcef(v->source, AL_PITCH, pitch);
}
void OpenALBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}
void OpenALBackend::SetPaused(VoiceId voice, bool paused) {
  Voice* v = Find(voice);
  if (!v) return;
  ALint state = AL_STOPPED;
  // The state is checked because alSourcePlay on a stopped source would start a finished sound
  // over from the beginning.
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(v->source);
  if (!paused && state == AL_PAUSED) alSourcePlay(v->source);
}
void OpenALBackend::Seek(VoiceId voice, double seconds) {
  Voice* v = Find(voice);
  if (!v) return;
  const double lastFrame = static_cast<double>(v->clip->samples() - 1) / v->clip->frequency();
  alSourcef(v->source, AL_SEC_OFFSET, static_cast<float>(std::clamp(seconds, 0.0, lastFrame)));
}

bool OpenALBackend::IsFinished(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return true;
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  // A paused source is not stopped, so a paused voice keeps its place.
  return state == AL_STOPPED;
}

double OpenALBackend::Position(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return 0.0;
  ALfloat seconds = 0.0f;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALBackend::Advance(double realSeconds) {
  sinceSweep_ += realSeconds;
  // Elapsed time is summed until it reaches a second, so at 60 frames a second the buffers are
  // scanned about once in 60 calls.
  if (sinceSweep_ < 1.0) return;
  sinceSweep_ = 0.0;
  FreeUnusedBuffers();
}

void OpenALBackend::FreeUnusedBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();)
    if (it->second.clip.expired()) {  // every voice holds its clip, so none plays this buffer
      alDeleteBuffers(1, &it->second.id);
      // erase returns the next entry, so the iterator is stepped by hand only when nothing was
      // removed.
      it = buffers_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace engine::audio
