#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/core/lifecycle.h"

// Eases the camera toward its target plus an offset every frame; never turns it.
class CameraFollowTarget : public engine::Component, public IUpdatable, public IStartable {
 public:
  engine::Ref<engine::GameObject> target;
  float speed = 0.125f;
  glm::vec3 offset{0.0f};

  void ManagedStart() override;
  void ManagedUpdate() override;
  void SetTarget(engine::GameObject* pNewTarget);
  void SetTarget(engine::GameObject* pNewTarget, float pNewSpeed);
  void SetOffsetAndSpeed(glm::vec3 pOffset, float pSpeed);
  void SetSpeed(int pSpeed);
};
