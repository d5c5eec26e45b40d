/*
 * Converts decibel levels to linear gain along a chain of parent groups, and maps exposed
 * parameter names to the groups they drive. Levels are stored in decibels and converted on each
 * query, so a level set through SetFloat reaches the groups beneath it the next time their gain is
 * asked for.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/str.h"

namespace engine::audio {

float DecibelsToGain(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.0f;  // NaN reads as silence too
  // 0 dB gives 1, -20 dB gives 0.1, and the cap of 20 dB gives 10.
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
  decibels_ = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = DecibelsToGain(decibels_);
  // The walk ends early at a silent group. A group at -20 dB under a master at -20 dB yields 0.1 *
  // 0.1 = 0.01.
  for (const AudioMixerGroup* g = parent_.get(); g && gain > 0.0f; g = g->parent_.get())
    gain *= DecibelsToGain(g->decibels_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // master() returns the front of the list, so this group has to go in first.
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault() {
  auto mixer = std::make_shared<AudioMixer>("GameMixer");
  mixer->ExposeParameter("Master", mixer->master());
  mixer->ExposeParameter("SFX", mixer->AddGroup("SFX"));
  mixer->ExposeParameter("Music", mixer->AddGroup("Music"));
  return mixer;
}

GroupPtr AudioMixer::AddGroup(const std::string& groupName, const GroupPtr& parent) {
  // Names are unique across the whole tree, so a match is returned wherever it sits and `parent`
  // is ignored.
  if (auto existing = FindGroup(groupName)) return existing;
  groups_.push_back(std::make_shared<AudioMixerGroup>(groupName, parent ? parent : master()));
  return groups_.back();
}

GroupPtr AudioMixer::FindGroup(const std::string& groupName) const {
  for (const auto& g : groups_)
    if (g->name() == groupName) return g;
  return nullptr;
}

void AudioMixer::ExposeParameter(const std::string& parameter, const GroupPtr& group) {
  if (group) exposed_[parameter] = group;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) {
    Log::Warning(Str("Mixer '", name_, "': no exposed parameter named \"", parameter, "\""));
    return false;
  }
  // std::clamp would let NaN through into the stored level.
  if (std::isnan(decibels)) {
    Log::Warning(Str("Mixer '", name_, "': parameter \"", parameter, "\" refused a value that is not a number"));
    return false;
  }
  it->second->SetVolumeDecibels(decibels);
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  decibels = it->second->volumeDecibels();
  return true;
}

}  // namespace engine::audio
