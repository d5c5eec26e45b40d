/*
 * Builds the character from its model file and poses its limbs in code. BuildCharacterModel finds
 * the named parts once and stores them in a CharacterPose; each LateUpdate then reads the
 * animator's state and time and works out the angles from them. The animator is not set here, and
 * without one the pose changes nothing.
 */
#include "game/scenes/model_character.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "game/look/model_file.h"

namespace {

constexpr float kHip = 1.0f;  // the body's pivot above the feet

// Eases from 0 to 1 with a flat start and end. The clamp holds the result at 1 once t passes 1,
// which keeps a completed fall or slump still.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

engine::GameObject& BuildCharacterModel(engine::GameObject& character) {
  look::BuildModel(look::LoadModel(character.engine(), "Models/Character"), character);
  CharacterPose& pose = character.AddComponent<CharacterPose>();
  // A file without the body still gives a character that runs; he only does not move his limbs.
  engine::GameObject* body = character.FindChild("Body");
  if (!body) body = &character.CreateChild("Body");
  pose.body = body;
  pose.head = body->FindChild("Head");
  pose.armL = body->FindChild("ArmL");
  pose.armR = body->FindChild("ArmR");
  pose.legL = body->FindChild("LegL");
  pose.legR = body->FindChild("LegR");
  return *body;
}

// Arm angle over one throw, in three stretches that meet: eased from 0 to -200 by 0.3, straight to
// -50 by 0.55, eased back to 0 at 1. At 0.425 it is -125. Only the fraction of cycle counts, so
// 2.425 gives the same.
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
  // Run and Throw take their stride from seconds, 0.6 for a full one, so in Throw the legs keep
  // their own pace while the arm follows the cycle. Walk goes by the cycle alone.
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
    // With the hip at 1, the full lift of -0.75 brings the body's pivot down to 0.25.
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
