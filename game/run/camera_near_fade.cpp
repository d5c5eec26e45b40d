/*
 * Sets a panel's opacity from its depth beyond the character. A routine joins the updates, each
 * update measures the depth for AlphaAt, and destruction leaves the list.
 */
#include "game/run/camera_near_fade.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/core/update_managers.h"
#include "game/run/player.h"

void CameraNearFade::Start() { StartRoutine(AddToUpdatesWhenReady(this)); }

void CameraNearFade::OnDestroy() {
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
}

float CameraNearFade::AlphaAt(float depth, float shownDepth, float goneDepth) {
  // Equal depths would divide by zero and swapped ones would reverse the ramp, so both become a
  // hard step at goneDepth.
  if (shownDepth <= goneDepth) return depth > goneDepth ? 1.0f : 0.0f;
  // With shown 1.6 and gone -0.9, a depth of 0.35 gives 1.25 / 2.5 = 0.5.
  return std::clamp((depth - goneDepth) / (shownDepth - goneDepth), 0.0f, 1.0f);
}

void CameraNearFade::ManagedUpdate() {
  if (!group || !gameObject().activeInHierarchy()) return;
  // Looked up once: the search walks every component of the scene.
  if (!camera_) camera_ = engine::render::Camera::main(engine());
  if (!camera_) return;
  const auto& eye = camera_->transform();
  const glm::vec3 character = Player::Self ? Player::Self->transform().position() : eye.position();
  const float depth = glm::dot(transform().position() - character, eye.forward());
  group->alpha = AlphaAt(depth, shownDepth, goneDepth);
}
