#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace engine::audio {

// Sound data held in memory: interleaved float samples in [-1, 1]. Shared by every source
// that plays it, so it stays alive while a voice still reads it.
class AudioClip {
 public:
  static constexpr int kMaxChannels = 2;
  static constexpr int kMinFrequency = 8000;
  static constexpr int kMaxFrequency = 192000;
  static constexpr double kMaxSeconds = 600.0;

  // Nothing, and an error line naming `name`, when the shape is not playable.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<float> interleaved);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames per channel.
  int samples() const { return static_cast<int>(data_.size() / channels_); }
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  std::span<const float> data() const { return data_; }
  // One frame's sample of a channel; channel past the last reads the last.
  float Sample(int frame, int channel) const;

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> data);
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> data_;
};

using ClipPtr = std::shared_ptr<AudioClip>;

// A sine tone, for generated effects and tests.
ClipPtr MakeTone(std::string name, float hertz, float seconds, int frequency = 44100, float amplitude = 0.5f,
                 int channels = 1);

// "Sounds/Click" -> <content>/Sounds/Click.wav; the clip is named for the last part of the path.
// Nothing, and an error line naming the path and the fault, when it cannot be loaded.
ClipPtr LoadClip(const Resources& resources, const std::string& path);

}  // namespace engine::audio
