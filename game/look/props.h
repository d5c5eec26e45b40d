#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"

// The game's low-poly models, built from our own solids. Each function gives `parent` children that
// only draw (no colliders); sizes are in world units with the model's feet at the parent's origin
// unless said otherwise.
namespace models {

// A child drawing `mesh` with `material` at a local pose.
// Meshes of one model at one size, built once: a retry builds the same level again. `key` names the
// model and its sizes (MeshKey); `build` makes its meshes, null for an empty part.
std::string MeshKey(const char* model, std::initializer_list<float> sizes);
const std::vector<engine::render::MeshPtr>& KeptMeshes(
    const std::string& key, const std::function<std::vector<engine::render::MeshPtr>()>& build);

engine::GameObject& Show(engine::GameObject& parent, const std::string& name, engine::render::MeshPtr mesh,
                         engine::render::MaterialPtr material, glm::vec3 position = glm::vec3(0.0f),
                         glm::vec3 scale = glm::vec3(1.0f), glm::vec3 eulerDegrees = glm::vec3(0.0f));

// Targets, centred on the parent (the target's body): a wooden crate holding wood, a safe holding
// money; and one broken piece of either, a cube of `size` centred on its parent.
void Crate(engine::GameObject& parent, glm::vec3 size);
void Safe(engine::GameObject& parent, glm::vec3 size);
void Piece(engine::GameObject& parent, float size, bool safe, int index);
// Drops and pick-ups, centred: a log lying across the track, a coin standing on its edge.
void Log(engine::GameObject& parent, float length, float diameter);
void Coin(engine::GameObject& parent, float diameter);

// A gate across the track: two posts and a beam at the track's edges, and a see-through sheet
// between them. Returns the sheet; its colour tells a good gate from a bad one (GateColours).
engine::GameObject& GateFrame(engine::GameObject& parent, float width, float height);
void GateColours(engine::GameObject& frame, bool good);

// A striped barrier `width` wide, standing on the track.
void Barrier(engine::GameObject& parent, float width, float height, float depth);
// A plank of a bridge, centred: boards with a darker rim.
void Plank(engine::GameObject& parent, glm::vec3 size, int index);
// Posts where a bridge meets solid ground, on both edges of a track `width` wide.
void BridgeEnds(engine::GameObject& parent, float width);
// A checkered band across the track, lying on it, with a banner on two poles; and the tape across
// it at chest height.
void FinishLine(engine::GameObject& parent, float width, float depth);
void FinishTape(engine::GameObject& parent, float width);
// Raised edges and a dashed centre along a floor piece of the track, its top at y = 0.
void TrackTrim(engine::GameObject& parent, float width, float from, float to);

// A one-shot burst of `count` particles on `object`, coloured between two colours, fading out.
struct BurstLook {
  glm::vec4 colour, otherColour;
  int count;
  float speed, size, lifetime, gravity;
};
engine::render::ParticleSystem& Burst(engine::GameObject& object, const BurstLook& look);

// Scenery, feet at `at`.
enum class Prop { Tree, Pine, SnowPine, Rock, Cactus, Bush };
void Scenery(engine::GameObject& parent, Prop prop, glm::vec3 at, float scale, float turnDegrees = 0.0f);
// Island buildings revealed by unlocks: a wood store (a pile of logs under a roof) or a gold stall.
void WoodStore(engine::GameObject& parent);
void GoldStall(engine::GameObject& parent);

}  // namespace models
