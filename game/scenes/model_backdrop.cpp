#include "game/scenes/model_backdrop.h"

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/solid_builder.h"
#include "engine/render/static_batch.h"
#include "game/scenes/model_palette.h"
#include "game/scenes/model_props.h"

namespace {

using models::Prop;

struct Biome {
  const char* name;
  glm::vec4 ground, relief, reliefTop, sky;
  Prop near, far;
};

Biome Of(BiomeType biome) {
  switch (biome) {
    case BiomeType::Desert:
      return {"DesertBG", {0.98f, 0.86f, 0.58f, 1}, {0.93f, 0.66f, 0.38f, 1}, {0.98f, 0.76f, 0.48f, 1},
              {0.62f, 0.82f, 0.98f, 1}, Prop::Cactus, Prop::Rock};
    case BiomeType::Snow:
      return {"SnowBG", {0.93f, 0.96f, 1.0f, 1}, {0.55f, 0.62f, 0.76f, 1}, {1, 1, 1, 1},
              {0.70f, 0.85f, 0.98f, 1}, Prop::SnowPine, Prop::Rock};
    case BiomeType::Forest:
      return {"ForestBG", {0.28f, 0.55f, 0.26f, 1}, {0.20f, 0.45f, 0.24f, 1}, {0.26f, 0.55f, 0.30f, 1},
              {0.55f, 0.82f, 0.92f, 1}, Prop::Pine, Prop::Tree};
    case BiomeType::Hills:
    default:
      return {"HillsBG", {0.50f, 0.78f, 0.32f, 1}, {0.40f, 0.70f, 0.30f, 1}, {0.52f, 0.82f, 0.36f, 1},
              {0.52f, 0.80f, 0.98f, 1}, Prop::Tree, Prop::Bush};
  }
}

// Spread that looks random but is the same every run: the scene's layout must not depend on the seed.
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
  // The ground lies well below the track so that bridge gaps look down onto their water.
  models::Show(bg, "Ground", engine::render::meshes::Cube(), palette::Of(b.name, b.ground), {0, -3.6f, 150},
               {400, 1, 520});
  // The same for every load of the biome: built once.
  const auto& hills = models::KeptMeshes(models::MeshKey(b.name, {}), [&b, biome] {
    engine::render::SolidBuilder relief, tops;
    for (int i = 0; i < 14; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      const glm::vec3 at{side * (22.0f + 16.0f * Jitter(i, 1)), -3.2f, -10.0f + 22.0f * static_cast<float>(i)};
      const float tall = 8.0f + 10.0f * Jitter(i, 2), wide = 16.0f + 10.0f * Jitter(i, 3);
      if (biome == BiomeType::Snow) {
        // Peaks with white caps.
        relief.Prism(engine::render::Place(at + glm::vec3(0, tall, 0), {wide, tall * 2.6f, wide}), 6, 0.0f);
        tops.Prism(
            engine::render::Place(at + glm::vec3(0, tall * 2.3f - 0.2f, 0), {wide * 0.27f, tall * 0.7f, wide * 0.27f}),
            6, 0.0f);
      } else {
        relief.Ball(engine::render::Place(at, {wide, tall * (biome == BiomeType::Desert ? 0.8f : 1.4f), wide}), 9, 6);
      }
    }
    return std::vector<engine::render::MeshPtr>{relief.Build(std::string(b.name) + "Relief"),
                                                tops.empty() ? nullptr : tops.Build("SnowCaps")};
  });
  models::Show(bg, "Relief", hills[0], palette::Of((std::string(b.name) + "Relief").c_str(), b.relief));
  if (hills[1]) models::Show(bg, "Caps", hills[1], palette::Of("SnowCaps", b.reliefTop));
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
