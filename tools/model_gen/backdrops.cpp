#include "engine/render/solid_builder.h"
#include "tools/model_gen/models.h"

namespace modelgen {
namespace {

using engine::render::Place;

struct Land {
  const char* name;
  glm::vec4 ground, relief, reliefTop;
  enum { Hills, Dunes, Peaks } shape;
};

const Land kLands[] = {
    {"HillsBG", {0.50f, 0.78f, 0.32f, 1}, {0.40f, 0.70f, 0.30f, 1}, {0.52f, 0.82f, 0.36f, 1}, Land::Hills},
    {"DesertBG", {0.98f, 0.86f, 0.58f, 1}, {0.93f, 0.66f, 0.38f, 1}, {0.98f, 0.76f, 0.48f, 1}, Land::Dunes},
    {"SnowBG", {0.93f, 0.96f, 1.0f, 1}, {0.55f, 0.62f, 0.76f, 1}, {1, 1, 1, 1}, Land::Peaks},
    {"ForestBG", {0.28f, 0.55f, 0.26f, 1}, {0.20f, 0.45f, 0.24f, 1}, {0.26f, 0.55f, 0.30f, 1}, Land::Hills},
};

// Spread that looks random but is the same every run. The game scatters the plants with the same
// numbers (salts 4 and up); 1 to 3 shape the relief.
float Jitter(int i, int salt) {
  const unsigned h = static_cast<unsigned>(i) * 73856093u ^ static_cast<unsigned>(salt) * 19349663u;
  return static_cast<float>((h ^ (h >> 13)) % 1000u) / 1000.0f;
}

Model Backdrop(const Land& land) {
  engine::render::SolidBuilder relief, tops;
  for (int i = 0; i < 14; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const glm::vec3 at{side * (22.0f + 16.0f * Jitter(i, 1)), -3.2f, -10.0f + 22.0f * static_cast<float>(i)};
    const float tall = 8.0f + 10.0f * Jitter(i, 2), wide = 16.0f + 10.0f * Jitter(i, 3);
    if (land.shape == Land::Peaks) {
      // Peaks with white caps.
      relief.Prism(Place(at + glm::vec3(0, tall, 0), {wide, tall * 2.6f, wide}), 6, 0.0f);
      tops.Prism(Place(at + glm::vec3(0, tall * 2.3f - 0.2f, 0), {wide * 0.27f, tall * 0.7f, wide * 0.27f}), 6, 0.0f);
    } else {
      relief.Ball(Place(at, {wide, tall * (land.shape == Land::Dunes ? 0.8f : 1.4f), wide}), 9, 6);
    }
  }
  const std::string reliefName = std::string(land.name) + "Relief";
  Node root;
  // The ground lies well below the track so that bridge gaps look down onto their water.
  root.Show("Ground", UnitShapes().cube, land.name, land.ground, {0, -3.6f, 150}, {400, 1, 520});
  root.Show("Relief", relief.Build(reliefName), reliefName, land.relief);
  if (!tops.empty()) root.Show("Caps", tops.Build("SnowCaps"), "SnowCaps", land.reliefTop);
  return {land.name, std::move(root.children)};
}

}  // namespace

std::vector<Model> BackdropModels() {
  std::vector<Model> out;
  for (const Land& land : kLands) out.push_back(Backdrop(land));
  return out;
}

}  // namespace modelgen
