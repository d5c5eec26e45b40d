#pragma once
#include <string>
#include <vector>

#include "engine/anim/controller_settings.h"

namespace engine {
class GameObject;
}

namespace engine::anim {

// A track's value at `seconds` into its clip: linear between keys, held before the first and after the last.
float SampleTrack(const TrackSettings& track, float seconds);

// Where a track writes: a transform channel, or a named value of the object's animatable components.
enum class TransformChannel { None, Position, Euler, Scale };
struct TrackTarget {
  TransformChannel channel = TransformChannel::None;
  int axis = 0;
};
TrackTarget ParseTrackTarget(const std::string& property);

// Writes the sampled values of one state's tracks at `seconds`. Returns the indices of tracks whose
// object or property was not found (the caller reports each once).
std::vector<int> ApplyTracks(GameObject& root, const std::vector<TrackSettings>& tracks, float seconds);

}  // namespace engine::anim
