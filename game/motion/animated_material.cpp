#include "game/motion/animated_material.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"

void AnimatedMaterial::Start() {
  // The renderer's own copy: scrolling it must not move the texture of every mesh sharing the material.
  mat = Require(meshR, "meshR", "AnimatedMaterial.Start").material();
}

void AnimatedMaterial::StartAnimation() {
  counter = 0.0f;
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
}

void AnimatedMaterial::StopAnimation() {
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  counter = 0.0f;
}

void AnimatedMaterial::ManagedUpdate() {
  if (!mat) {
    // Started before its scene start ran (or without a mesh): nothing to scroll, and no error every frame.
    StopAnimation();
    engine::Log::Error("AnimatedMaterial on '" + gameObject().name() + "': no material to scroll; stopped");
    return;
  }
  counter -= time().deltaTime() * MAT_SPEED;
  mat->mainTextureOffset = glm::vec2(0.0f, counter);
}
