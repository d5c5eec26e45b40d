/*
 * Makes audio clips from samples, from a generated tone or from a WAV file. Create is the gate for
 * samples: it checks the format, brings each sample into -1 to 1 and returns null with a log line
 * when it refuses. MakeTone ends in Create, while LoadClip checks the path and leaves the reading
 * to LoadWavFile.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/audio/wav.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/str.h"

namespace engine::audio {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(data)) {}

ClipPtr AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> interleaved) {
  std::string fault;
  // The order matters: the channel count is proven to be at least 1 before it divides the sample
  // count. Five samples on two channels are refused as an incomplete frame.
  if (channels < 1 || channels > kMaxChannels)
    fault = Str("channels ", channels, " (1 or 2 allowed)");
  else if (frequency < kMinFrequency || frequency > kMaxFrequency)
    fault = Str("frequency ", frequency, " Hz (", kMinFrequency, " to ", kMaxFrequency, " allowed)");
  else if (interleaved.size() % static_cast<std::size_t>(channels) != 0)
    fault = Str(interleaved.size(), " samples do not fill whole frames of ", channels, " channels");
  else if (interleaved.empty())
    fault = "no samples";
  else if (static_cast<double>(interleaved.size() / channels) > kMaxSeconds * frequency)
    fault = Str("longer than ", kMaxSeconds, " s");
  if (!fault.empty()) {
    Log::Error(Str("Audio clip '", name, "' refused: ", fault));
    return nullptr;
  }
  // NaN and infinities become silence and are not clamped, so an infinite sample does not turn
  // into a full-scale click.
  for (float& s : interleaved)
    if (!std::isfinite(s))
      s = 0.0f;
    else if (s > 1.0f)
      s = 1.0f;
    else if (s < -1.0f)
      s = -1.0f;
  return ClipPtr(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

float AudioClip::Sample(int frame, int channel) const {
  // A channel beyond the last reads the last one, so a mono clip answers for both sides. The frame
  // must lie within the clip.
  if (channel >= channels_) channel = channels_ - 1;
  return data_[static_cast<std::size_t>(frame) * channels_ + channel];
}

ClipPtr MakeTone(std::string name, float hertz, float seconds, int frequency, float amplitude, int channels) {
  const int frames = static_cast<int>(std::lround(static_cast<double>(seconds) * frequency));
  // A negative frame count or a channel count below 1 is replaced only for sizing the buffer;
  // Create still sees the given values and refuses them. Half a second at 44100 Hz gives 22050
  // frames.
  std::vector<float> data(static_cast<std::size_t>(frames > 0 ? frames : 0) * (channels > 0 ? channels : 1));
  constexpr double kTwoPi = 6.283185307179586;
  for (int i = 0; i < frames; ++i) {
    const float v = amplitude * static_cast<float>(std::sin(kTwoPi * hertz * i / frequency));
    for (int c = 0; c < channels; ++c) data[static_cast<std::size_t>(i) * channels + c] = v;
  }
  return AudioClip::Create(std::move(name), channels, frequency, std::move(data));
}

ClipPtr LoadClip(const Resources& resources, const std::string& path) {
  // Any ".." is refused, even inside a name such as "a..b". The extension is added below, so the
  // path comes without it.
  const bool unsafe = path.empty() || path.find("..") != std::string::npos || path.front() == '/' ||
                      path.find('\\') != std::string::npos;
  if (unsafe) {
    Log::Error(Str("Audio clip \"", path, "\" refused: not a resource path inside the content folder"));
    return nullptr;
  }
  // The clip is named after the last part of the path: "Sfx/Door" gives "Door".
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return LoadWavFile(resources.FilePath(path, ".wav"), std::move(name));
}

}  // namespace engine::audio
