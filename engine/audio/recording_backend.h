#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/spare_nodes.h"

namespace engine::audio {

// Plays nothing aloud: keeps what was played, on its own clock of real seconds, and can mix
// it down to samples or a WAV file. The backend of headless runs and tests.
class RecordingBackend : public AudioBackend {
 public:
  enum class ChangeKind { Gain, Pitch, Loop, Pause, Resume, Seek, Stop, End };
  struct Change {
    ChangeKind kind;
    double time;
    float value;
  };
  struct VoiceRecord {
    VoiceId id = 0;
    std::string clipName, sourceName, groupName;
    ClipPtr clip;
    float gain = 1.0f;   // at the start
    float pitch = 1.0f;  // at the start
    bool loop = false;
    bool oneShot = false;
    double startTime = 0.0;
    double offsetSeconds = 0.0;
    double endTime = -1.0;  // when it was stopped or ran out; -1 while it plays
    bool stopped = false;   // ended by a stop rather than by running out
    std::vector<Change> changes;
    // What it does now.
    float currentGain = 1.0f, currentPitch = 1.0f;
    bool currentLoop = false, paused = false;
    double position = 0.0;
  };

  // `recordLimit`: how many finished voices are kept (the oldest go first); 0 keeps none.
  // Room for a busy moment's voices from the start, not first grown in the middle of a run.
  explicit RecordingBackend(std::size_t recordLimit = 4096) : recordLimit_(recordLimit) {
    constexpr std::size_t kVoicesAtOnce = 32;
    spare_.Prepare(kVoicesAtOnce);
    live_.reserve(kVoicesAtOnce);
    ended_.reserve(kVoicesAtOnce);
  }

  const char* name() const override { return recordLimit_ ? "record" : "off"; }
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

  double now() const { return now_; }
  const std::map<VoiceId, VoiceRecord>& voices() const { return records_; }
  const VoiceRecord* Find(VoiceId voice) const;
  // Records of every kept voice of that clip, oldest first.
  std::vector<const VoiceRecord*> VoicesOf(const std::string& clipName) const;
  std::size_t liveVoiceCount() const { return live_.size(); }

  // The mix of every kept voice from `from` to `to` seconds of this clock, interleaved,
  // each voice resampled by its pitch and scaled by its gain as they changed over time.
  std::vector<float> Render(int frequency, int channels, double from, double to) const;
  // The mix from `from` to `to` (now when negative) as 16-bit PCM. A long run makes a long file:
  // pass a window for anything past a few minutes.
  bool WriteMix(const std::string& filePath, int frequency = 44100, int channels = 2, double from = 0.0,
                double to = -1.0) const;

 private:
  VoiceRecord* Live(VoiceId voice);
  // Keeping no records, nobody reads the changes: a looping voice's would grow for as long as it plays.
  void Note(VoiceRecord& r, ChangeKind kind, float value) {
    if (recordLimit_ > 0) r.changes.push_back({kind, now_, value});
  }
  void Finish(VoiceRecord& r, double when, bool stopped);
  void Trim();
  void RenderVoice(const VoiceRecord& r, int frequency, int channels, double from, double to,
                   std::vector<float>& out) const;

  std::size_t recordLimit_;
  std::map<VoiceId, VoiceRecord> records_;
  SpareNodes<std::map<VoiceId, VoiceRecord>> spare_;
  std::vector<VoiceId> live_;
  std::vector<std::pair<VoiceId, double>> ended_;  // of one Advance
  std::size_t finishedKept_ = 0;
  VoiceId nextId_ = 1;
  double now_ = 0.0;
};

}  // namespace engine::audio
