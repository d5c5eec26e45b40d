/*
 * Builds the look of the game's props as child objects under a parent the caller supplies. Simple
 * parts are unit shapes scaled by their objects through Show; details whose proportions depend on
 * the size are built as meshes and mostly kept by KeptMeshes under a key from MeshKey. Scenery and
 * stalls come from model files instead. Materials go by palette name, so props that use one name
 * share one material and must agree on its colour.
 */
#include "game/look/props.h"

#include <cmath>
#include <cstring>
#include <map>

#include "engine/render/mesh_renderer.h"
#include "engine/render/solid_builder.h"
#include "game/look/model_file.h"
#include "game/look/palette.h"

namespace models {
namespace {

using engine::render::MeshPtr;
using engine::render::Place;
using engine::render::SolidBuilder;

// Unit shapes shared by every model, scaled by their objects.
MeshPtr Block() { return engine::render::meshes::Cube(); }
// `at` serves only to reach the engine; nothing is added to it. A shape the file lacks comes out
// as the cube.
MeshPtr Shape(engine::GameObject& at, const char* name) { return look::NodeMesh(at.engine(), "Models/Shapes", name); }
MeshPtr Drum(engine::GameObject& at) { return Shape(at, "Drum"); }
MeshPtr Cone(engine::GameObject& at) { return Shape(at, "Cone"); }

glm::vec4 Lighter(glm::vec4 c, float k) { return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), k), c.a); }

}  // namespace

// Uses the exact bits of each size, so two sizes that would print alike still get their own keys.
// 1.0 is written as 1065353216, and the order of the sizes counts.
std::string MeshKey(const char* model, std::initializer_list<float> sizes) {
  std::string key = model;
  for (float f : sizes) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    key += ':' + std::to_string(bits);
  }
  return key;
}

// Runs `build` only for a key it does not hold, so the key must contain every value that `build`
// depends on. The reference is good until a later call empties the map; take what is needed from
// it before asking for another key.
const std::vector<MeshPtr>& KeptMeshes(const std::string& key, const std::function<std::vector<MeshPtr>()>& build) {
  // Bounded: a long career meets many track lengths; meshes in use outlive a clear through their renderers.
  constexpr std::size_t kMaxModels = 512;
  static std::map<std::string, std::vector<MeshPtr>> kept;
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  // Everything goes at once when a new key meets a full map, and later calls build their meshes
  // again as they need them.
  if (kept.size() >= kMaxModels) kept.clear();
  return kept.emplace(key, build()).first->second;
}

// Position, scale and angles are local to `parent`. The mesh and material may be shared with other
// objects; only the object and its renderer are new.
engine::GameObject& Show(engine::GameObject& parent, const std::string& name, MeshPtr mesh,
                         engine::render::MaterialPtr material, glm::vec3 position, glm::vec3 scale,
                         glm::vec3 eulerDegrees) {
  auto& g = parent.CreateChild(name);
  g.transform().SetLocalPosition(position);
  g.transform().SetLocalScale(scale);
  g.transform().SetLocalEulerAngles(eulerDegrees);
  auto& r = g.AddComponent<engine::render::MeshRenderer>();
  r.SetMesh(std::move(mesh));
  r.SetSharedMaterial(std::move(material));
  return g;
}

// `s` is the full size, centred on the parent.
void Crate(engine::GameObject& parent, glm::vec3 s) {
  const auto body = palette::Of("CrateBody", palette::WOOD);
  const auto rim = palette::Of("CrateRim", palette::WOOD_DARK);
  // Slightly smaller than the frame, so the edges stand out: at size 2 the body ends at 0.94 and
  // the frame at 1.
  Show(parent, "Body", Block(), body, {}, s * 0.94f);
  const MeshPtr& frame = KeptMeshes(MeshKey("Crate", {s.x, s.y, s.z}), [s] {
    // The four upright edges and the top and bottom rims, then a cross brace on each face.
    SolidBuilder b;
    // The thickness of the rims. Centres at (size - t) / 2 keep their outer sides flush with the
    // crate: at size 2 the centre is 0.92 and the outer side 0.92 + 0.08 = 1.
    const float t = 0.16f;
    for (float x : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) b.Box(Place({x * (s.x - t) / 2, 0, z * (s.z - t) / 2}, {t, s.y, t}));
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) b.Box(Place({0, y * (s.y - t) / 2, z * (s.z - t) / 2}, {s.x, t, t}));
    for (float y : {-1.0f, 1.0f})
      for (float x : {-1.0f, 1.0f}) b.Box(Place({x * (s.x - t) / 2, y * (s.y - t) / 2, 0}, {t, t, s.z}));
    // The brace spans the opening inside the rims from corner to corner: a 2 by 2 face leaves 1.68
    // by 1.68, so it is about 2.38 long at 45 degrees. The two z faces get one each.
    const float diagonal = std::hypot(s.x - 2 * t, s.y - 2 * t);
    const float angle = glm::degrees(std::atan2(s.y - 2 * t, s.x - 2 * t));
    for (float z : {-1.0f, 1.0f}) b.Box(Place({0, 0, z * s.z / 2}, {diagonal, t * 0.9f, 0.06f}, {0, 0, angle}));
    return std::vector<MeshPtr>{b.Build("CrateFrame")};
  })[0];
  Show(parent, "Frame", frame, rim);
}

void Safe(engine::GameObject& parent, glm::vec3 s) {
  Show(parent, "Body", Block(), palette::Of("SafeBody", palette::STEEL), {}, s);
  const float front = -s.z / 2;  // the side the character runs toward
  // Centred 0.03 in front and 0.08 thick, so it reaches 0.07 out and sinks 0.01 into the body,
  // which leaves no gap.
  Show(parent, "Door", Block(), palette::Of("SafeDoor", Lighter(palette::STEEL, 0.18f)), {0, 0, front - 0.03f},
       {s.x * 0.78f, s.y * 0.8f, 0.08f});
  const auto gold = palette::Of("SafeGold", palette::GOLD);
  // A drum stands along y; the quarter turn about x points its flat end to the front.
  Show(parent, "Dial", Drum(parent), gold, {-s.x * 0.12f, s.y * 0.08f, front - 0.1f}, {0.5f, 0.08f, 0.5f}, {90, 0, 0});
  Show(parent, "Handle", Block(), gold, {s.x * 0.24f, s.y * 0.08f, front - 0.1f}, {0.1f, 0.45f, 0.1f});
  const MeshPtr& trim = KeptMeshes(MeshKey("Safe", {s.x, s.y, s.z}), [s] {
    SolidBuilder b;
    // Bands at the top and bottom, flush with the body's height but 0.03 wider on every side, so
    // they do not share a surface with it.
    for (float y : {-1.0f, 1.0f}) b.Box(Place({0, y * (s.y / 2 - 0.06f), 0}, {s.x + 0.06f, 0.12f, s.z + 0.06f}));
    return std::vector<MeshPtr>{b.Build("SafeTrim")};
  })[0];
  Show(parent, "Trim", trim, palette::Of("SafeTrim", palette::STEEL_DARK));
}

// Uses the material names of Crate and Safe, so the pieces match what broke.
void Piece(engine::GameObject& parent, float size, bool safe, int index) {
  // Chunks of the model they break from, turned so no two fall alike.
  const auto look = safe ? palette::Of("SafeBody", palette::STEEL) : palette::Of("CrateBody", palette::WOOD);
  const auto edge = safe ? palette::Of("SafeTrim", palette::STEEL_DARK) : palette::Of("CrateRim", palette::WOOD_DARK);
  // Repeats every three pieces: index 0 turns by -20 degrees, 1 by 5, 2 by 30, and 3 by -20 again.
  const float turn = 25.0f * static_cast<float>(index % 3) - 20.0f;
  Show(parent, "Look", Block(), look, {}, glm::vec3(size), {0, turn, turn * 0.5f});
  Show(parent, "Edge", Block(), edge, {0, size * 0.4f, 0}, {size * 1.02f, size * 0.2f, size * 1.02f},
       {0, turn, turn * 0.5f});
}

// The quarter turn about z lays the upright drum along x, so `length` runs across the parent.
void Log(engine::GameObject& parent, float length, float diameter) {
  Show(parent, "Bark", Drum(parent), palette::Of("LogBark", palette::WOOD_DARK), {}, {diameter, length, diameter},
       {0, 0, 90});
  // Thin discs centred on the end faces, so half of their 0.04 shows. At 0.8 of the diameter they
  // leave a border of bark.
  for (float side : {-1.0f, 1.0f})
    Show(parent, "Ring", Drum(parent), palette::Of("LogEnd", palette::WOOD_LIGHT), {side * length / 2, 0, 0},
         {diameter * 0.8f, 0.04f, diameter * 0.8f}, {0, 0, 90});
}

void Coin(engine::GameObject& parent, float diameter) {
  Show(parent, "Rim", Drum(parent), palette::Of("CoinRim", palette::GOLD_DARK), {}, {diameter, 0.12f, diameter}, {90, 0, 0});
  // Thicker than the rim, 0.16 against 0.12, so the smaller face stands out by 0.02 on both sides.
  Show(parent, "Face", Drum(parent), palette::Of("Coin", palette::GOLD), {}, {diameter * 0.8f, 0.16f, diameter * 0.8f},
       {90, 0, 0});
}

// Stands on the parent's origin with the posts' centres `width` apart. The child names matter:
// GateColours finds "Sheet" and "Beam" by them. The sheet starts in the good colour and the beam
// white until GateColours is called.
engine::GameObject& GateFrame(engine::GameObject& parent, float width, float height) {
  auto& frame = parent.CreateChild("Frame");
  const float post = 0.35f;
  for (float side : {-1.0f, 1.0f})
    Show(frame, "Post", Block(), palette::Of("GatePost", palette::WHITE), {side * width / 2, height / 2, 0},
         {post, height, post});
  // Longer by one post so that it ends flush with the posts' outer sides: at width 3 both end at
  // 1.675.
  Show(frame, "Beam", Block(), palette::Of("GatePost", palette::WHITE), {0, height, 0}, {width + post, post, post});
  // Fills the space between the posts' inner sides and stops at the beam's underside.
  Show(frame, "Sheet", Block(), palette::Clear("GateGood", glm::vec4(glm::vec3(palette::GOOD), 0.38f)),
       {0, height / 2, 0}, {width - post, height - post, 0.05f});
  return frame;
}

// `frame` must be what GateFrame returned, as both children are used without a null test. Good and
// bad have separate material names because the palette fixes the colour of a name at its first
// use.
void GateColours(engine::GameObject& frame, bool good) {
  const glm::vec4 c = good ? palette::GOOD : palette::BAD;
  frame.FindChild("Sheet")->GetComponent<engine::render::MeshRenderer>()->SetSharedMaterial(
      good ? palette::Clear("GateGood", glm::vec4(glm::vec3(c), 0.38f))
           : palette::Clear("GateBad", glm::vec4(glm::vec3(c), 0.38f)));
  frame.FindChild("Beam")->GetComponent<engine::render::MeshRenderer>()->SetSharedMaterial(
      good ? palette::Of("GateBeamGood", c) : palette::Of("GateBeamBad", c));
}

void Barrier(engine::GameObject& parent, float width, float height, float depth) {
  // Red and white bands slanting across the board, on two dark feet.
  const auto& m = KeptMeshes(MeshKey("Barrier", {width, height, depth}), [=] {
    // Three builders because a mesh is drawn in one material. The order in which they are returned
    // is the order of m[0] to m[2] below.
    SolidBuilder red, white, feet;
    // As many bands as come closest to 0.6 wide, but at least three: width 4 gives 7 bands of
    // about 0.57, and width 1 gives 3.
    const int bands = std::max(3, static_cast<int>(std::round(width / 0.6f)));
    const float band = width / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i)
      (i % 2 ? white : red)
          .Box(Place({-width / 2 + band * (static_cast<float>(i) + 0.5f), height * 0.62f, 0},
                     {band, height * 0.5f, depth * 0.5f}));
    // The legs rise to 0.4 of the height and the board starts at 0.37, so the two overlap.
    for (float side : {-1.0f, 1.0f}) {
      feet.Box(Place({side * (width / 2 - 0.2f), height * 0.2f, 0}, {0.18f, height * 0.4f, 0.18f}));
      feet.Box(Place({side * (width / 2 - 0.2f), 0.06f, 0}, {0.3f, 0.12f, depth}));
    }
    return std::vector<MeshPtr>{red.Build("BarrierRed"), white.Build("BarrierWhite"), feet.Build("BarrierFeet")};
  });
  Show(parent, "Red", m[0], palette::Of("BarrierRed", palette::BAD));
  Show(parent, "White", m[1], palette::Of("BarrierWhite", palette::WHITE));
  Show(parent, "Feet", m[2], palette::Of("BarrierFeet", palette::INK));
}

void Plank(engine::GameObject& parent, glm::vec3 s, int index) {
  // Neighbouring planks alternate between two shades, which need two names.
  const auto board = index % 2 ? palette::Of("PlankLight", Lighter(palette::WOOD, 0.12f)) : palette::Of("Plank", palette::WOOD);
  Show(parent, "Board", Block(), board, {}, {s.x * 0.96f, s.y, s.z * 0.9f});
  const MeshPtr& rim = KeptMeshes(MeshKey("Plank", {s.x, s.y, s.z}), [s] {
    SolidBuilder b;
    // Rails along both sides: from the board's underside at -0.5 of its thickness up to 1.1, so
    // they stand 0.6 of a thickness above its top.
    for (float side : {-1.0f, 1.0f}) b.Box(Place({side * s.x / 2, s.y * 0.3f, 0}, {0.22f, s.y * 1.6f, s.z}));
    return std::vector<MeshPtr>{b.Build("PlankRim")};
  })[0];
  Show(parent, "Rim", rim, palette::Of("CrateRim", palette::WOOD_DARK));
}

// Posts just outside the given width. Each runs from -0.2 to 1.4, so its foot is below the
// parent's level, and the cap sits on it from 1.4 to 1.7.
void BridgeEnds(engine::GameObject& parent, float width) {
  for (float side : {-1.0f, 1.0f}) {
    Show(parent, "Post", Drum(parent), palette::Of("CrateRim", palette::WOOD_DARK), {side * (width / 2 + 0.2f), 0.6f, 0},
         {0.35f, 1.6f, 0.35f});
    Show(parent, "Cap", Cone(parent), palette::Of("CrateBody", palette::WOOD), {side * (width / 2 + 0.2f), 1.55f, 0},
         {0.45f, 0.3f, 0.45f});
  }
}

// Builds its meshes anew on every call instead of going through KeptMeshes.
void FinishLine(engine::GameObject& parent, float width, float depth) {
  SolidBuilder white, black;
  const int columns = 12, rows = 2;
  const float w = width / columns, d = depth / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      ((r + c) % 2 ? black : white)
          .Box(Place({-width / 2 + w * (static_cast<float>(c) + 0.5f), 0.02f, -depth / 2 + d * (static_cast<float>(r) + 0.5f)},
                     {w, 0.04f, d}));
  Show(parent, "White", white.Build("CheckWhite"), palette::Of("CheckWhite", palette::WHITE));
  Show(parent, "Black", black.Build("CheckBlack"), palette::Of("CheckBlack", palette::INK));
  for (float side : {-1.0f, 1.0f})
    Show(parent, "Pole", Drum(parent), palette::Of("GatePost", palette::WHITE), {side * (width / 2 + 0.3f), 2.25f, 0},
         {0.3f, 4.5f, 0.3f});
  SolidBuilder banner, stripes;
  // As wide as the distance between the poles' centres, so its ends meet inside them.
  banner.Box(Place({0, 4.2f, 0}, {width + 0.6f, 0.9f, 0.12f}));
  // Of 24 equal slots the odd ones get a stripe, 12 in all. They lie against the banner's -z side
  // only, from 0.06 to 0.1 out.
  for (int c = 0; c < columns * 2; ++c)
    if (c % 2) stripes.Box(Place({-(width + 0.6f) / 2 + (width + 0.6f) * (c + 0.5f) / (columns * 2), 4.2f, -0.08f},
                                 {(width + 0.6f) / (columns * 2), 0.3f, 0.04f}));
  Show(parent, "Banner", banner.Build("Banner"), palette::Of("Banner", palette::GOLD));
  Show(parent, "Stripes", stripes.Build("BannerStripes"), palette::Of("CheckBlack", palette::INK));
}

// Sixteen alternating pieces at a height of 1.3, whatever the width: a tape 8 wide has pieces of
// 0.5. It shares its two materials with Barrier.
void FinishTape(engine::GameObject& parent, float width) {
  SolidBuilder red, white;
  const int pieces = 16;
  for (int i = 0; i < pieces; ++i)
    (i % 2 ? white : red)
        .Box(Place({-width / 2 + width * (static_cast<float>(i) + 0.5f) / pieces, 1.3f, 0},
                   {width / pieces, 0.16f, 0.04f}));
  Show(parent, "Red", red.Build("TapeRed"), palette::Of("BarrierRed", palette::BAD));
  Show(parent, "White", white.Build("TapeWhite"), palette::Of("BarrierWhite", palette::WHITE));
}

void TrackTrim(engine::GameObject& parent, float width, float from, float to) {
  const auto& m = KeptMeshes(MeshKey("TrackTrim", {width, from, to}), [=] {
    SolidBuilder edges, dashes;
    const float length = to - from, mid = (from + to) / 2;
    // The curbs start exactly where the track ends and reach from 0.1 below the parent's level to
    // 0.26 above it.
    for (float side : {-1.0f, 1.0f}) edges.Box(Place({side * (width / 2 + 0.15f), 0.08f, mid}, {0.3f, 0.36f, length}));
    // Dashes begin at multiples of 4, not at `from`, so the pattern runs on evenly over adjoining
    // stretches, and a dash that would pass `to` is left out. From 5 to 20 they start at 8, 12 and
    // 16. The two rows divide the width into three lanes.
    for (float z = std::ceil(from / 4.0f) * 4.0f; z + 1.5f <= to; z += 4.0f)
      for (float x : {-width / 6, width / 6}) dashes.Box(Place({x, 0.005f, z + 0.75f}, {0.12f, 0.02f, 1.5f}));
    // A stretch too short for a dash, such as 1 to 5, keeps a null in second place, which is why
    // m[1] is tested below.
    return std::vector<MeshPtr>{edges.Build("TrackEdges"), dashes.empty() ? nullptr : dashes.Build("TrackLanes")};
  });
  // Wooden curbs: they stand out from grass, sand and snow alike.
  Show(parent, "Edges", m[0], palette::Of("TrackEdge", palette::WOOD));
  if (m[1]) Show(parent, "Lanes", m[1], palette::Clear("TrackLane", glm::vec4(1, 1, 1, 0.35f)));
}

// Adds a new particle system to `object` on each call and returns it, so the caller can adjust it
// further.
engine::render::ParticleSystem& Burst(engine::GameObject& object, const BurstLook& look) {
  auto& ps = object.AddComponent<engine::render::ParticleSystem>();
  ps.duration = look.lifetime;
  // Each range runs from a fraction of the look's value up to the value itself: a lifetime of 1
  // gives 0.6 to 1. As `duration` is the longest lifetime, no particle is set to outlive it.
  ps.startLifetime = engine::render::MinMax{look.lifetime * 0.6f, look.lifetime};
  ps.startSpeed = engine::render::MinMax{look.speed * 0.5f, look.speed};
  ps.startSize = engine::render::MinMax{look.size * 0.6f, look.size};
  ps.startColor = look.colour;
  ps.startColorAlt = look.otherColour;
  ps.randomColorBetween = true;
  ps.gravityModifier = look.gravity;
  // The whole count is set for time zero, in a single burst.
  ps.bursts = {{0.0f, look.count}};
  ps.endSizeMultiplier = 0.4f;
  // Particles fade to nothing while shrinking to 0.4 of their size, so they do not vanish
  // abruptly.
  ps.endAlphaMultiplier = 0.0f;
  return ps;
}

namespace {
// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// new Prop without a model. A value outside the enum gets the tree.
const char* PropModel(Prop prop) {
  switch (prop) {
    case Prop::Tree: return "Models/Tree";
    case Prop::Pine: return "Models/Pine";
    case Prop::SnowPine: return "Models/SnowPine";
    case Prop::Rock: return "Models/Rock";
    case Prop::Cactus: return "Models/Cactus";
    case Prop::Bush: return "Models/Bush";
  }
  return "Models/Tree";
}
}  // namespace

// The place, the even scale `k` and the turn about y in degrees go on an object of their own, so
// the model's nodes keep the local places from their file.
void Scenery(engine::GameObject& parent, Prop prop, glm::vec3 at, float k, float turn) {
  auto& root = parent.CreateChild("Prop");
  root.transform().SetLocalPosition(at);
  root.transform().SetLocalScale(glm::vec3(k));
  root.transform().SetLocalEulerAngles({0, turn, 0});
  look::BuildModel(look::LoadModel(parent.engine(), PropModel(prop)), root);
}

// No object in between here: the model's top nodes become direct children of `parent` and are
// placed relative to it.
void WoodStore(engine::GameObject& parent) { look::BuildModel(look::LoadModel(parent.engine(), "Models/WoodStore"), parent); }
void GoldStall(engine::GameObject& parent) { look::BuildModel(look::LoadModel(parent.engine(), "Models/GoldStall"), parent); }

}  // namespace models
