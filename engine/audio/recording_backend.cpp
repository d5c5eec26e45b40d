/*
 * Simulates playback without sound. Start makes a record per voice, the setters change a live
 * record and note what changed and when, Advance moves positions and ends voices that ran out, and
 * Render replays the notes to rebuild the samples. A voice is live while its endTime is negative,
 * and live_ lists the ids of such voices, so both must change together, as they do in Finish. The
 * clock moves only in Advance, so changes made between two calls share one time.
 */
#include "engine/audio/recording_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/wav.h"

namespace engine::audio {

VoiceId RecordingBackend::Start(const VoiceStart& start) {
  if (!start.clip) return 0;
  // Ids count up from 1, so the 0 returned for a missing clip never names a voice.
  const VoiceId id = nextId_++;
  // Every field is set: the record may be a reused one, whose strings and change list keep their storage.
  VoiceRecord& r = spare_.Insert(records_, id);
  r.id = id;
  r.clipName = start.clip->name();
  r.sourceName = start.sourceName;
  r.groupName = start.groupName;
  r.clip = start.clip;
  r.gain = r.currentGain = start.gain;
  r.pitch = r.currentPitch = start.pitch;
  r.loop = r.currentLoop = start.loop;
  r.oneShot = start.oneShot;
  r.startTime = now_;
  r.offsetSeconds = r.position = std::clamp(start.offsetSeconds, 0.0, static_cast<double>(start.clip->length()));
  r.endTime = -1.0;
  r.stopped = false;
  r.changes.clear();
  r.paused = false;
  live_.push_back(id);
  return id;
}

// Null for a finished, dropped or unknown voice, which turns late calls from the setters and Stop
// into no-ops.
RecordingBackend::VoiceRecord* RecordingBackend::Live(VoiceId voice) {
  auto it = records_.find(voice);
  return it != records_.end() && it->second.endTime < 0 ? &it->second : nullptr;
}

const RecordingBackend::VoiceRecord* RecordingBackend::Find(VoiceId voice) const {
  auto it = records_.find(voice);
  return it == records_.end() ? nullptr : &it->second;
}

std::vector<const RecordingBackend::VoiceRecord*> RecordingBackend::VoicesOf(const std::string& clipName) const {
  std::vector<const VoiceRecord*> out;
  for (const auto& [id, r] : records_)
    if (r.clipName == clipName) out.push_back(&r);
  return out;
}

// Trim comes last because it may take this very record out of the map, at once when the limit is
// 0; r must not be used after it.
void RecordingBackend::Finish(VoiceRecord& r, double when, bool stopped) {
  if (recordLimit_ > 0) r.changes.push_back({stopped ? ChangeKind::Stop : ChangeKind::End, when, 0.0f});
  r.endTime = when;
  r.stopped = stopped;
  live_.erase(std::remove(live_.begin(), live_.end(), r.id), live_.end());
  ++finishedKept_;
  Trim();
}

// Walks from the lowest id and passes over live voices. With a limit of 2, voices 1, 3 and 4
// finished and 2 live, only 1 goes.
void RecordingBackend::Trim() {
  for (auto it = records_.begin(); finishedKept_ > recordLimit_ && it != records_.end();)
    if (it->second.endTime >= 0) {
      // A spare node may wait long for reuse and must not keep the clip alive meanwhile.
      it->second.clip.reset();
      // The iterator steps on first, while its node is still linked in the map.
      spare_.Keep(records_, it++);
      --finishedKept_;
    } else {
      ++it;
    }
}

void RecordingBackend::Stop(VoiceId voice) {
  if (VoiceRecord* r = Live(voice)) Finish(*r, now_, true);
}

void RecordingBackend::SetGain(VoiceId voice, float gain) {
  VoiceRecord* r = Live(voice);
  // Setting the same value again adds no change, so a caller may repeat it every frame without
  // growing the list.
  if (!r || r->currentGain == gain) return;
  r->currentGain = gain;
  Note(*r, ChangeKind::Gain, gain);
}

void RecordingBackend::SetPitch(VoiceId voice, float pitch) {
  VoiceRecord* r = Live(voice);
  if (!r || r->currentPitch == pitch) return;
  r->currentPitch = pitch;
  Note(*r, ChangeKind::Pitch, pitch);
}

void RecordingBackend::SetLoop(VoiceId voice, bool loop) {
  VoiceRecord* r = Live(voice);
  if (!r || r->currentLoop == loop) return;
  r->currentLoop = loop;
  Note(*r, ChangeKind::Loop, loop ? 1.0f : 0.0f);
}

void RecordingBackend::SetPaused(VoiceId voice, bool paused) {
  VoiceRecord* r = Live(voice);
  if (!r || r->paused == paused) return;
  r->paused = paused;
  Note(*r, paused ? ChangeKind::Pause : ChangeKind::Resume, 0.0f);
}

void RecordingBackend::Seek(VoiceId voice, double seconds) {
  VoiceRecord* r = Live(voice);
  if (!r) return;
  r->position = std::clamp(seconds, 0.0, static_cast<double>(r->clip->length()));
  Note(*r, ChangeKind::Seek, static_cast<float>(r->position));
}

bool RecordingBackend::IsFinished(VoiceId voice) { return Live(voice) == nullptr; }

// A finished voice still answers with its last position for as long as its record is kept.
double RecordingBackend::Position(VoiceId voice) {
  const VoiceRecord* r = Find(voice);
  return r ? r->position : 0.0;
}

void RecordingBackend::Advance(double realSeconds) {
  // Written as a negation so that NaN is turned away too.
  if (!(realSeconds > 0.0)) return;
  ended_.clear();  // finished after the pass: finishing edits live_
  for (VoiceId id : live_) {
    VoiceRecord& r = records_.at(id);
    if (r.paused) continue;
    const double length = static_cast<double>(r.clip->samples()) / r.clip->frequency();
    const double step = realSeconds * r.currentPitch;
    if (r.position + step < length) {
      r.position += step;
    } else if (r.currentLoop) {
      // fmod copes with a step of several lengths: 0.9 s plus 2.3 s in a 1 s clip gives 0.2 s.
      r.position = std::fmod(r.position + step, length);
    } else {
      // The exact end inside the step, not the end of the step: at 10 s, with 0.5 s of clip left
      // at pitch 2, it is 10.25 s.
      ended_.emplace_back(id, now_ + (length - r.position) / r.currentPitch);
      r.position = length;
    }
  }
  // Moved only after the pass, since the end times above count from the old time.
  now_ += realSeconds;
  for (auto [id, when] : ended_)
    if (VoiceRecord* r = Live(id)) Finish(*r, when, false);
}

// Replays the voice from its start even when the window opens later, because the position there
// depends on each earlier pitch change, pause and seek. Samples are added to `out`, so voices sum.
void RecordingBackend::RenderVoice(const VoiceRecord& r, int frequency, int channels, double from, double to,
                                   std::vector<float>& out) const {
  const AudioClip& clip = *r.clip;
  const double rate = clip.frequency();
  const double frames = clip.samples();
  const auto firstOut = static_cast<long long>(std::ceil(from * frequency));
  const auto count = static_cast<long long>(out.size() / channels);
  double pitch = r.pitch, gain = r.gain;
  bool loop = r.loop, paused = false;
  // The first output frame at or after the start. A start at 0.0105 s and 1000 Hz gives frame 11,
  // and p below begins 0.0005 s of playing past the offset.
  long long n = static_cast<long long>(std::ceil(r.startTime * frequency));
  double p = (r.offsetSeconds + (static_cast<double>(n) / frequency - r.startTime) * pitch) * rate;
  std::size_t next = 0;
  for (;; ++n) {
    const double t = static_cast<double>(n) / frequency;
    if (t >= to) return;
    for (; next < r.changes.size() && r.changes[next].time <= t; ++next) {
      const Change& c = r.changes[next];
      switch (c.kind) {
        case ChangeKind::Gain: gain = c.value; break;
        case ChangeKind::Pitch: pitch = c.value; break;
        case ChangeKind::Loop: loop = c.value != 0.0f; break;
        case ChangeKind::Pause: paused = true; break;
        case ChangeKind::Resume: paused = false; break;
        case ChangeKind::Seek: p = c.value * rate; break;
        case ChangeKind::Stop:
        case ChangeKind::End: return;
      }
    }
    // Output time runs on while the clip position p stands still.
    if (paused) continue;
    if (p >= frames) {
      if (!loop) return;
      p = std::fmod(p, frames);
    }
    const long long index = n - firstOut;
    // Frames outside the window or at zero gain write nothing, but p still advances below.
    if (index >= 0 && index < count && gain != 0.0f) {
      const int i = static_cast<int>(p);
      const float frac = static_cast<float>(p - i);
      // The last frame blends into the first when looping, and into itself otherwise.
      const int j = i + 1 < clip.samples() ? i + 1 : (loop ? 0 : i);
      for (int c = 0; c < channels; ++c) {
        float a, b;
        if (channels == 1 && clip.channels() == 2) {
          a = 0.5f * (clip.Sample(i, 0) + clip.Sample(i, 1));
          b = 0.5f * (clip.Sample(j, 0) + clip.Sample(j, 1));
        } else {
          a = clip.Sample(i, c);
          b = clip.Sample(j, c);
        }
        out[static_cast<std::size_t>(index) * channels + c] += gain * (a + (b - a) * frac);
      }
    }
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves by 0.5 in a 44100 Hz mix.
    p += pitch * rate / frequency;
  }
}

std::vector<float> RecordingBackend::Render(int frequency, int channels, double from, double to) const {
  channels = std::clamp(channels, 1, 2);
  // Both ends round up, so windows that meet at one time share no frame and miss none.
  const auto firstOut = static_cast<long long>(std::ceil(from * frequency));
  const auto endOut = static_cast<long long>(std::ceil(to * frequency));
  std::vector<float> out(static_cast<std::size_t>(std::max(0LL, endOut - firstOut)) * channels, 0.0f);
  if (out.empty()) return out;
  for (const auto& [id, r] : records_)
    if (r.endTime < 0 || r.endTime > from) RenderVoice(r, frequency, channels, from, to, out);
  return out;
}

bool RecordingBackend::WriteMix(const std::string& filePath, int frequency, int channels, double from,
                                double to) const {
  // Render clamps its own copy; the file header needs the same count.
  channels = std::clamp(channels, 1, 2);
  const auto mix = Render(frequency, channels, from, to < 0.0 ? now_ : to);
  return WriteWav16(filePath, channels, frequency, mix);
}

}  // namespace engine::audio
