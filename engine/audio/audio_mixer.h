#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

constexpr float kSilentDecibels = -80.0f;
constexpr float kMaxDecibels = 20.0f;

// 10^(dB/20), with kSilentDecibels and below exactly 0.
float DecibelsToGain(float decibels);

class AudioMixer;

// A bus of the mixer: sources routed to it are scaled by its level and by every parent's.
class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
      : name_(std::move(name)), parent_(std::move(parent)) {}
  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
  float volumeDecibels() const { return decibels_; }
  // Held within [kSilentDecibels, kMaxDecibels].
  void SetVolumeDecibels(float decibels);
  // The product of this group's gain and its parents'.
  float EffectiveGain() const;

 private:
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  float decibels_ = 0.0f;
};

using GroupPtr = std::shared_ptr<AudioMixerGroup>;

// Groups in a tree under "Master", and float parameters exposed by name that drive a group's level.
class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "Mixer");

  // The game's mixer: Master with SFX and Music beneath, exposing "Master", "SFX" and "Music".
  static std::shared_ptr<AudioMixer> CreateDefault();

  const std::string& name() const { return name_; }
  const GroupPtr& master() const { return groups_.front(); }
  // A new group under `parent` (the master when null); an existing name gives the existing group.
  GroupPtr AddGroup(const std::string& groupName, const GroupPtr& parent = nullptr);
  GroupPtr FindGroup(const std::string& groupName) const;
  const std::vector<GroupPtr>& groups() const { return groups_; }

  // Makes `parameter` drive the level of `group`.
  void ExposeParameter(const std::string& parameter, const GroupPtr& group);
  // False, with a warning, for a parameter that is not exposed or a value that is not a number.
  bool SetFloat(const std::string& parameter, float decibels);
  bool GetFloat(const std::string& parameter, float& decibels) const;

 private:
  std::string name_;
  std::vector<GroupPtr> groups_;
  std::map<std::string, GroupPtr> exposed_;
};

using MixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine::audio
