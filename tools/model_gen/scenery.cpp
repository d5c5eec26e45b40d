/*
 * Assembles scenery props from scaled and turned copies of a few shared unit meshes. SceneryModels
 * passes each builder to Made, which runs it on an empty root and keeps the parts it added as a
 * named Model. The drum is centred on its own origin, so an upright one stands on the ground when
 * placed at half its height.
 */
#include "game/look/palette.h"
#include "tools/model_gen/models.h"

namespace modelgen {
namespace {

void Tree(Node& root, const Shapes& s) {
  root.Show("Trunk", s.drum, "Trunk", palette::WOOD_DARK, {0, 0.6f, 0}, {0.3f, 1.2f, 0.3f});
  root.Show("Crown", s.ball, "Leaves", palette::LEAVES, {0, 1.7f, 0}, {1.6f, 1.5f, 1.6f});
  root.Show("Crown", s.ball, "LeavesLight", Lighter(palette::LEAVES, 0.2f), {0.3f, 2.2f, -0.2f}, glm::vec3(0.9f));
}

void Pine(Node& root, const Shapes& s, bool snowy) {
  root.Show("Trunk", s.drum, "Trunk", palette::WOOD_DARK, {0, 0.4f, 0}, {0.3f, 0.8f, 0.3f});
  for (int i = 0; i < 3; ++i) {
    // The tiers narrow as they climb: y is 1.1, 1.8, 2.5 and w is 1.7, 1.3, 0.9. Each is 1.2 tall
    // but only 0.7 above the last, so neighbours overlap by 0.5.
    const float y = 1.1f + 0.7f * static_cast<float>(i), w = 1.7f - 0.4f * static_cast<float>(i);
    root.Show("Tier", s.cone, "Pine", palette::PINE, {0, y, 0}, {w, 1.2f, w});
    // The cap's tip meets the tier's tip, since 0.32 + 0.56 / 2 equals 1.2 / 2. Its sides flare
    // wider than the tier's, so the snow lies outside the green.
    if (snowy) root.Show("Snow", s.cone, "SnowCap", palette::WHITE, {0, y + 0.32f, 0}, {w * 0.55f, 0.56f, w * 0.55f});
  }
}

void Rock(Node& root, const Shapes& s) {
  root.Show("Rock", s.ball, "Rock", palette::ROCK, {0, 0.35f, 0}, {1.3f, 0.9f, 1.1f}, {0, 0, 8});
  root.Show("Rock", s.ball, "RockLight", Lighter(palette::ROCK, 0.2f), {0.55f, 0.2f, 0.3f}, glm::vec3(0.6f));
}

void Cactus(Node& root, const Shapes& s) {
  const glm::vec4 green = palette::CACTUS;
  root.Show("Stem", s.drum, "Cactus", green, {0, 1.0f, 0}, {0.55f, 2.0f, 0.55f});
  root.Show("Top", s.ball, "Cactus", green, {0, 2.0f, 0}, glm::vec3(0.55f));
  root.Show("Arm", s.drum, "Cactus", green, {-0.45f, 1.0f, 0}, {0.35f, 0.6f, 0.35f}, {0, 0, 90});
  root.Show("Arm", s.drum, "Cactus", green, {-0.65f, 1.35f, 0}, {0.35f, 0.8f, 0.35f});
  root.Show("Arm", s.drum, "Cactus", green, {0.42f, 1.3f, 0}, {0.3f, 0.5f, 0.3f}, {0, 0, 90});
  root.Show("Arm", s.drum, "Cactus", green, {0.6f, 1.6f, 0}, {0.3f, 0.7f, 0.3f});
}

void Bush(Node& root, const Shapes& s) {
  root.Show("Bush", s.ball, "Leaves", palette::LEAVES, {0, 0.35f, 0}, {1.2f, 0.8f, 1.0f});
  root.Show("Bush", s.ball, "LeavesLight", Lighter(palette::LEAVES, 0.2f), {0.5f, 0.3f, 0.2f}, glm::vec3(0.7f));
}

// The track's log and coin at the one size the island's buildings show them.
void Log(Node& at, const Shapes& s, float length, float diameter) {
  // The drum stands along y, so length goes in the y scale and the quarter turn about z then lays
  // it along x.
  at.Show("Bark", s.drum, "LogBark", palette::WOOD_DARK, {}, {diameter, length, diameter}, {0, 0, 90});
  for (float side : {-1.0f, 1.0f})
    at.Show("Ring", s.drum, "LogEnd", palette::WOOD_LIGHT, {side * length / 2, 0, 0},
            {diameter * 0.8f, 0.04f, diameter * 0.8f}, {0, 0, 90});
}

void Coin(Node& at, const Shapes& s, float diameter) {
  at.Show("Rim", s.drum, "CoinRim", palette::GOLD_DARK, {}, {diameter, 0.12f, diameter}, {90, 0, 0});
  // Thicker but narrower than the rim, so it stands out 0.02 on both sides and leaves a darker
  // border.
  at.Show("Face", s.drum, "Coin", palette::GOLD, {}, {diameter * 0.8f, 0.16f, diameter * 0.8f}, {90, 0, 0});
}

void WoodStore(Node& root, const Shapes& s) {
  // Logs 0 and 1, at z -0.3 and 0.3, touch side by side; log 2, half a unit higher at z 0, rests
  // in the groove between them.
  for (int i = 0; i < 3; ++i)
    Log(root.Joint("Log", {0, 0.3f + (i == 2 ? 0.5f : 0.0f), i == 2 ? 0.0f : (i ? 0.3f : -0.3f)}), s, 1.6f, 0.6f);
  for (float x : {-0.9f, 0.9f})
    for (float z : {-0.6f, 0.6f})
      root.Show("Post", s.cube, "CrateRim", palette::WOOD_DARK, {x, 0.9f, z}, {0.15f, 1.8f, 0.15f});
  root.Show("Roof", s.roof, "RoofRed", palette::BAD, {0, 2.1f, 0}, {2.3f, 0.7f, 1.8f});
}

void GoldStall(Node& root, const Shapes& s) {
  root.Show("Chest", s.cube, "CrateBody", palette::WOOD, {0, 0.4f, 0}, {1.4f, 0.8f, 0.9f});
  // Centred on the chest's top at 0.8, so the lower half hides in the box and the upper half forms
  // a curved lid.
  root.Show("Lid", s.drum, "CrateRim", palette::WOOD_DARK, {0, 0.8f, 0}, {0.9f, 1.4f, 0.9f}, {0, 0, 90});
  root.Show("Lock", s.cube, "SafeGold", palette::GOLD, {0, 0.7f, -0.47f}, {0.2f, 0.25f, 0.06f});
  for (int i = 0; i < 3; ++i)
    Coin(root.Joint("Coin", {-0.4f + 0.4f * static_cast<float>(i), 1.45f + 0.08f * (i % 2), -0.1f}), s, 0.45f);
}

template <typename F>
Model Made(const char* name, F&& build) {
  Node root;
  build(root);
  // Only the children move out and the root is dropped, so anything a builder set on the root
  // itself would be lost.
  return {name, std::move(root.children)};
}

}  // namespace

std::vector<Model> SceneryModels() {
  const Shapes& s = UnitShapes();
  std::vector<Model> out;
  out.push_back(Made("Tree", [&](Node& r) { Tree(r, s); }));
  out.push_back(Made("Pine", [&](Node& r) { Pine(r, s, false); }));
  out.push_back(Made("SnowPine", [&](Node& r) { Pine(r, s, true); }));
  out.push_back(Made("Rock", [&](Node& r) { Rock(r, s); }));
  out.push_back(Made("Cactus", [&](Node& r) { Cactus(r, s); }));
  out.push_back(Made("Bush", [&](Node& r) { Bush(r, s); }));
  out.push_back(Made("WoodStore", [&](Node& r) { WoodStore(r, s); }));
  out.push_back(Made("GoldStall", [&](Node& r) { GoldStall(r, s); }));
  return out;
}

}  // namespace modelgen
