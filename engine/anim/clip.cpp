/*
 * Samples animation tracks at one moment and writes the values into a game object and its
 * children. ApplyTracks finds each track's object, samples the keys, then picks the place to write
 * from the property name: a transform channel, or else the first component that accepts the name.
 * Positions and scales are written at once, while euler angles are gathered per object and written
 * after the last track.
 */
#include "engine/anim/clip.h"

#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/animatable.h"
#include "engine/core/game_object.h"

namespace engine::anim {

float SampleTrack(const TrackSettings& track, float seconds) {
  const auto& keys = track.keys;
  if (keys.empty()) return 0.0f;
  // This test and the next also settle a track with a single key, so the loop below has a key on
  // either side of the time.
  if (seconds <= keys.front().time) return keys.front().value;
  if (seconds >= keys.back().time) return keys.back().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // Stops at the first key that is not earlier than the time. With keys (1, 10) and (3, 20) at
    // 1.5 s, f is 0.25 and the result 12.5.
    if (seconds > keys[i].time) continue;
    const KeySettings& a = keys[i - 1];
    const KeySettings& b = keys[i];
    const float f = (seconds - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
  }
  return keys.back().value;
}

TrackTarget ParseTrackTarget(const std::string& property) {
  const auto dot = property.rfind('.');
  // Exactly one character must follow the last dot: in "localPosition.x" the dot is at 13 and the
  // size is 15. "color.a" passes here but fails the axis test, so its channel stays None and the
  // value goes to the components.
  if (dot == std::string::npos || dot + 2 != property.size()) return {};
  const char axisName = property.back();
  if (axisName < 'x' || axisName > 'z') return {};
  // A view: tracks are parsed every frame, and "localEulerAngles" outgrows a short string.
  const std::string_view head = std::string_view(property).substr(0, dot);
  TrackTarget t;
  t.axis = axisName - 'x';
  if (head == "localPosition")
    t.channel = TransformChannel::Position;
  else if (head == "localEulerAngles")
    t.channel = TransformChannel::Euler;
  else if (head == "localScale")
    t.channel = TransformChannel::Scale;
  return t;
}

namespace {

GameObject* Resolve(GameObject& root, const std::string& path) { return path.empty() ? &root : root.FindChild(path); }

bool SetComponentValue(GameObject& target, const std::string& property, float value) {
  for (const auto& c : target.components())
    if (auto* a = dynamic_cast<Animatable*>(c.get()); a && a->SetAnimatedValue(property, value)) return true;
  return false;
}

// The objects whose euler angles a state writes; a few fit without the heap.
class PendingEulers {
 public:
  // The first call for an object reads its current angles, so an axis without a track keeps its
  // value. Write through the reference before the next call, since more_ may move its entries when
  // it grows.
  glm::vec3& For(GameObject* object) {
    for (std::size_t i = 0; i < count_; ++i)
      if (At(i).object == object) return At(i).euler;
    const Pending p{object, object->transform().localEulerAngles()};
    if (count_ < kInline)
      inline_[count_] = p;
    else
      more_.push_back(p);
    return At(count_++).euler;
  }
  void Apply() {
    for (std::size_t i = 0; i < count_; ++i) At(i).object->transform().SetLocalEulerAngles(At(i).euler);
  }

 private:
  struct Pending {
    GameObject* object;
    glm::vec3 euler;
  };
  static constexpr std::size_t kInline = 16;
  // Slot 15 is the last inline one; slot 16 is more_[0].
  Pending& At(std::size_t i) { return i < kInline ? inline_[i] : more_[i - kInline]; }
  Pending inline_[kInline];
  std::vector<Pending> more_;
  std::size_t count_ = 0;
};

}  // namespace

std::vector<int> ApplyTracks(GameObject& root, const std::vector<TrackSettings>& tracks, float seconds) {
  std::vector<int> missing;
  // Euler channels of one object go in together: writing one angle at a time through a
  // quaternion could flip the others.
  PendingEulers eulers;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const TrackSettings& track = tracks[i];
    GameObject* target = Resolve(root, track.path);
    if (!target) {
      missing.push_back(static_cast<int>(i));
      continue;
    }
    const float v = SampleTrack(track, seconds);
    const TrackTarget t = ParseTrackTarget(track.property);
    Transform& tr = target->transform();
    switch (t.channel) {
      case TransformChannel::Position: {
        glm::vec3 p = tr.localPosition();
        p[t.axis] = v;
        tr.SetLocalPosition(p);
        break;
      }
      case TransformChannel::Scale: {
        glm::vec3 s = tr.localScale();
        s[t.axis] = v;
        tr.SetLocalScale(s);
        break;
      }
      case TransformChannel::Euler:
        eulers.For(target)[t.axis] = v;
        break;
      case TransformChannel::None:
        if (!SetComponentValue(*target, track.property, v)) missing.push_back(static_cast<int>(i));
        break;
    }
  }
  eulers.Apply();
  return missing;
}

}  // namespace engine::anim
