#include "game/scenes/model_character.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "game/scenes/model_palette.h"
#include "game/scenes/model_props.h"

namespace {

constexpr float kHip = 1.0f;  // the body's pivot above the feet

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

engine::GameObject& Joint(engine::GameObject& parent, const char* name, glm::vec3 at) {
  auto& j = parent.CreateChild(name);
  j.transform().SetLocalPosition(at);
  return j;
}

void Axe(engine::GameObject& hand) {
  auto& axe = Joint(hand, "Axe", {0, -0.05f, 0.1f});
  axe.transform().SetLocalEulerAngles({90, 0, 0});
  const auto& cube = engine::render::meshes::Cube();
  models::Show(axe, "Handle", cube, palette::Of("LogBark", palette::WOOD_DARK), {0, 0.2f, 0}, {0.08f, 0.75f, 0.08f});
  models::Show(axe, "Blade", cube, palette::Of("AxeBlade", {0.82f, 0.85f, 0.9f, 1}), {0, 0.5f, 0.14f},
               {0.06f, 0.26f, 0.3f});
}

}  // namespace

engine::GameObject& BuildCharacterModel(engine::GameObject& character) {
  const auto& cube = engine::render::meshes::Cube();
  const auto shirt = palette::Of("Shirt", {0.90f, 0.22f, 0.20f, 1});
  const auto shirtDark = palette::Of("ShirtCheck", {0.55f, 0.10f, 0.12f, 1});
  const auto jeans = palette::Of("Jeans", {0.22f, 0.38f, 0.75f, 1});
  const auto skin = palette::Of("Skin", {1.0f, 0.80f, 0.64f, 1});
  const auto boots = palette::Of("Boots", {0.35f, 0.22f, 0.12f, 1});
  const auto beard = palette::Of("Beard", {0.48f, 0.26f, 0.12f, 1});
  const auto hat = palette::Of("Beanie", {1.0f, 0.78f, 0.15f, 1});

  auto& body = Joint(character, "Body", {0, kHip, 0});
  models::Show(body, "Hips", cube, jeans, {0, -0.02f, 0}, {0.62f, 0.3f, 0.38f});
  models::Show(body, "Torso", cube, shirt, {0, 0.42f, 0}, {0.78f, 0.66f, 0.46f});
  models::Show(body, "Belt", cube, boots, {0, 0.12f, 0}, {0.8f, 0.08f, 0.48f});
  models::Show(body, "Stripe", cube, shirtDark, {0, 0.5f, 0}, {0.8f, 0.1f, 0.48f});
  auto& head = Joint(body, "Head", {0, 0.78f, 0});
  models::Show(head, "Face", cube, skin, {0, 0.24f, 0}, {0.5f, 0.48f, 0.46f});
  models::Show(head, "Beard", cube, beard, {0, 0.08f, 0.2f}, {0.52f, 0.2f, 0.12f});
  models::Show(head, "Nose", cube, skin, {0, 0.24f, 0.26f}, {0.1f, 0.1f, 0.08f});
  models::Show(head, "Hat", cube, hat, {0, 0.52f, 0}, {0.54f, 0.16f, 0.5f});
  models::Show(head, "Bobble", cube, palette::Of("BeanieTop", palette::WHITE), {0, 0.64f, 0}, glm::vec3(0.14f));

  CharacterPose& pose = character.AddComponent<CharacterPose>();
  pose.body = &body;
  pose.head = &head;
  for (float side : {-1.0f, 1.0f}) {
    auto& arm = Joint(body, side < 0 ? "ArmL" : "ArmR", {side * 0.5f, 0.68f, 0});
    models::Show(arm, "Sleeve", cube, shirt, {0, -0.28f, 0}, {0.22f, 0.6f, 0.24f});
    auto& hand = Joint(arm, "Hand", {0, -0.64f, 0});
    models::Show(hand, "Palm", cube, skin, {}, glm::vec3(0.2f));
    if (side > 0) Axe(hand);
    auto& leg = Joint(body, side < 0 ? "LegL" : "LegR", {side * 0.17f, -0.12f, 0});
    models::Show(leg, "Leg", cube, jeans, {0, -0.36f, 0}, {0.26f, 0.72f, 0.3f});
    models::Show(leg, "Boot", cube, boots, {0, -0.8f, 0.06f}, {0.28f, 0.18f, 0.4f});
    (side < 0 ? pose.armL : pose.armR) = &arm;
    (side < 0 ? pose.legL : pose.legR) = &leg;
  }
  return body;
}

float CharacterPose::ThrowSwing(float cycle) {
  // Up over the shoulder, then down and forward; the arm passes the front at RELEASE.
  constexpr float kCocked = -200.0f, kFollow = -50.0f, kWind = 0.3f, kSwing = 0.55f;
  const float f = cycle - std::floor(cycle);
  if (f < kWind) return kCocked * Smooth(f / kWind);
  if (f < kSwing) return kCocked + (kFollow - kCocked) * (f - kWind) / (kSwing - kWind);
  return kFollow * (1.0f - Smooth((f - kSwing) / (1.0f - kSwing)));
}

void CharacterPose::Limbs(float legSwing, float armSwingL, float armSwingR) {
  if (legL) legL->transform().SetLocalEulerAngles({legSwing, 0, 0});
  if (legR) legR->transform().SetLocalEulerAngles({-legSwing, 0, 0});
  if (armL) armL->transform().SetLocalEulerAngles({armSwingL, 0, -4});
  if (armR) armR->transform().SetLocalEulerAngles({armSwingR, 0, 4});
}

void CharacterPose::LateUpdate() {
  if (!animator || !body) return;
  const std::string& state = animator->currentStateName();
  const float t = animator->stateSeconds();
  const float cycle = animator->normalizedTime();
  const float stride = std::sin(glm::two_pi<float>() * t / 0.6f);
  glm::vec3 lean{0.0f};
  float lift = 0.0f;
  if (state == "Run") {
    Limbs(40.0f * stride, 35.0f * stride, -35.0f * stride);
    lean.x = 8.0f, lift = 0.06f * std::abs(stride);
  } else if (state == "Throw") {
    Limbs(40.0f * stride, 35.0f * stride, ThrowSwing(cycle));
    lean.x = 8.0f, lift = 0.06f * std::abs(stride);
  } else if (state == "Walk") {
    const float step = std::sin(glm::two_pi<float>() * cycle);
    Limbs(28.0f * step, 22.0f * step, -22.0f * step);
    lift = 0.03f * std::abs(step);
  } else if (state == "Finished") {
    const float wave = std::sin(glm::two_pi<float>() * t * 1.5f);
    Limbs(0.0f, -165.0f + 12.0f * wave, -165.0f - 12.0f * wave);
    lift = 0.25f * std::abs(wave);
  } else if (state == "Dead") {
    // Falls flat on its back.
    const float k = Smooth(t / 0.45f);
    Limbs(-10.0f * k, -60.0f * k, -60.0f * k);
    lean.x = -85.0f * k, lift = -0.75f * k;
  } else if (state == "Defeated") {
    const float k = Smooth(t / 0.4f);
    Limbs(0.0f, 8.0f * k, 8.0f * k);
    lean.x = 14.0f * k;
    if (head) head->transform().SetLocalEulerAngles({28.0f * k, 0, 0});
  } else {
    const float breath = std::sin(glm::two_pi<float>() * t * 0.5f);
    Limbs(0.0f, 3.0f * breath, -3.0f * breath);
  }
  body->transform().SetLocalEulerAngles(lean);
  body->transform().SetLocalPosition({0, kHip + lift, 0});
}
