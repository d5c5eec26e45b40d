/*
 * Builds the character as a tree of joints with coloured cubes hung on them. Head, arms and legs
 * are children of the body, and each hand is a child of its arm, so turning a joint carries
 * everything below it.
 */
#include "game/look/palette.h"
#include "tools/model_gen/models.h"

namespace modelgen {
namespace {

// The soles end near zero: 1.0 - 0.12 (leg joint) - 0.8 (boot centre) - 0.09 (half its height) =
// -0.01.
constexpr float kHip = 1.0f;  // the body's pivot above the feet

void Axe(Node& hand, const Shapes& s) {
  Node& axe = hand.Joint("Axe", {0, -0.05f, 0.1f});
  // Lays the handle, which is built along y, along the hand's z axis.
  axe.eulerDegrees = {90, 0, 0};
  axe.Show("Handle", s.cube, "LogBark", palette::WOOD_DARK, {0, 0.2f, 0}, {0.08f, 0.75f, 0.08f});
  axe.Show("Blade", s.cube, "AxeBlade", {0.82f, 0.85f, 0.9f, 1}, {0, 0.5f, 0.14f}, {0.06f, 0.26f, 0.3f});
}

}  // namespace

Model CharacterModel() {
  const Shapes& s = UnitShapes();
  const auto& cube = s.cube;
  const glm::vec4 shirt{0.90f, 0.22f, 0.20f, 1}, shirtDark{0.55f, 0.10f, 0.12f, 1}, jeans{0.22f, 0.38f, 0.75f, 1},
      skin{1.0f, 0.80f, 0.64f, 1}, boots{0.35f, 0.22f, 0.12f, 1}, beard{0.48f, 0.26f, 0.12f, 1},
      hat{1.0f, 0.78f, 0.15f, 1};
  Node root;
  Node& body = root.Joint("Body", {0, kHip, 0});
  body.Show("Hips", cube, "Jeans", jeans, {0, -0.02f, 0}, {0.62f, 0.3f, 0.38f});
  body.Show("Torso", cube, "Shirt", shirt, {0, 0.42f, 0}, {0.78f, 0.66f, 0.46f});
  // Belt and stripe are 0.02 wider and deeper than the torso, so they show 0.01 outside it on each
  // side.
  body.Show("Belt", cube, "Boots", boots, {0, 0.12f, 0}, {0.8f, 0.08f, 0.48f});
  body.Show("Stripe", cube, "ShirtCheck", shirtDark, {0, 0.5f, 0}, {0.8f, 0.1f, 0.48f});
  Node& head = body.Joint("Head", {0, 0.78f, 0});
  head.Show("Face", cube, "Skin", skin, {0, 0.24f, 0}, {0.5f, 0.48f, 0.46f});
  head.Show("Beard", cube, "Beard", beard, {0, 0.08f, 0.2f}, {0.52f, 0.2f, 0.12f});
  head.Show("Nose", cube, "Skin", skin, {0, 0.24f, 0.26f}, {0.1f, 0.1f, 0.08f});
  head.Show("Hat", cube, "Beanie", hat, {0, 0.52f, 0}, {0.54f, 0.16f, 0.5f});
  head.Show("Bobble", cube, "BeanieTop", palette::WHITE, {0, 0.64f, 0}, glm::vec3(0.14f));
  for (float side : {-1.0f, 1.0f}) {
    Node& arm = body.Joint(side < 0 ? "ArmL" : "ArmR", {side * 0.5f, 0.68f, 0});
    arm.Show("Sleeve", cube, "Shirt", shirt, {0, -0.28f, 0}, {0.22f, 0.6f, 0.24f});
    Node& hand = arm.Joint("Hand", {0, -0.64f, 0});
    hand.Show("Palm", cube, "Skin", skin, {}, glm::vec3(0.2f));
    if (side > 0) Axe(hand, s);
    // This may reallocate the body's children and leave arm and hand dangling, so both must be
    // finished before it.
    Node& leg = body.Joint(side < 0 ? "LegL" : "LegR", {side * 0.17f, -0.12f, 0});
    leg.Show("Leg", cube, "Jeans", jeans, {0, -0.36f, 0}, {0.26f, 0.72f, 0.3f});
    leg.Show("Boot", cube, "Boots", boots, {0, -0.8f, 0.06f}, {0.28f, 0.18f, 0.4f});
  }
  return {"Character", std::move(root.children)};
}

}  // namespace modelgen
