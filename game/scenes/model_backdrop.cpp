#include "game/scenes/model_backdrop.h"

#include "engine/render/camera.h"
#include "engine/render/static_batch.h"
#include "game/look/model_file.h"
#include "game/look/props.h"

namespace {

using models::Prop;

// The land itself (ground and relief) is the biome's model file; what is here places the plants.
struct Biome {
  const char* name;
  glm::vec4 sky;
  Prop near, far;
};

Biome Of(BiomeType biome) {
  switch (biome) {
    case BiomeType::Desert: return {"DesertBG", {0.62f, 0.82f, 0.98f, 1}, Prop::Cactus, Prop::Rock};
    case BiomeType::Snow: return {"SnowBG", {0.70f, 0.85f, 0.98f, 1}, Prop::SnowPine, Prop::Rock};
    case BiomeType::Forest: return {"ForestBG", {0.55f, 0.82f, 0.92f, 1}, Prop::Pine, Prop::Tree};
    case BiomeType::Hills:
    default:
      return {"HillsBG", {0.52f, 0.80f, 0.98f, 1}, Prop::Tree, Prop::Bush};
  }
}

// Spread that looks random but is the same every run: the scene's layout must not depend on the seed.
// tools/model_gen shapes the relief with salts 1 to 3 of the same numbers.
float Jitter(int i, int salt) {
  const unsigned h = static_cast<unsigned>(i) * 73856093u ^ static_cast<unsigned>(salt) * 19349663u;
  return static_cast<float>((h ^ (h >> 13)) % 1000u) / 1000.0f;
}

}  // namespace

glm::vec4 BiomeSky(BiomeType biome) { return Of(biome).sky; }

void SkyColour::OnEnable() {
  if (auto* camera = engine::render::Camera::main(engine())) camera->backgroundColor = sky;
}

engine::GameObject& BuildBackdrop(engine::Scene& scene, BiomeType biome) {
  const Biome b = Of(biome);
  auto& bg = scene.CreateObject(b.name);
  bg.AddComponent<SkyColour>().sky = b.sky;
  look::BuildModel(look::LoadModel(scene.engine(), std::string("Models/") + b.name), bg);
  // Plants and stones along both sides of the track, thinning out with distance.
  for (int i = 0; i < 60; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const float out = 6.0f + 14.0f * Jitter(i, 4);
    const Prop prop = Jitter(i, 5) < 0.7f ? b.near : b.far;
    models::Scenery(bg, prop, {side * out, -3.1f, -12.0f + 5.2f * static_cast<float>(i)}, 1.4f + 1.2f * Jitter(i, 6),
                    360.0f * Jitter(i, 7));
  }
  // The land never moves. Its plants and stones are copies of a few shapes, which instancing draws
  // together already; what is merged is only what would cost a call of its own.
  engine::render::CombineStaticMeshes(bg);
  bg.SetActive(false);
  return bg;
}
