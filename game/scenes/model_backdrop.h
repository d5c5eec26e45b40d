#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "game/save/save_types.h"

// The land around the track for a biome: a low ground with hills, mountains or dunes and the
// biome's plants, far enough out to leave the track clear. Built inactive; the after-load step
// switches on the saved biome's one.
engine::GameObject& BuildBackdrop(engine::Scene& scene, BiomeType biome);

// The sky of a backdrop: while its object is active, the main camera clears to `sky`.
class SkyColour : public engine::Component {
 public:
  glm::vec4 sky{0.55f, 0.80f, 0.96f, 1};

 protected:
  void OnEnable() override;
};

// The sky colour of each biome.
glm::vec4 BiomeSky(BiomeType biome);
