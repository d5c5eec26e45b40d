#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/core/lifecycle.h"

// After the finish line: turn to face the island, walk to its spawn point in one second, then walk on
// through the controller across the island bridge until the bridge is paid or refused.
class PlayerFinishAnimation : public engine::Component, public IUpdatable {
 public:
  float runSpeed = 4.5f;
  float walkCounter = 0.0f;
  bool startLerping = false;
  bool movingCC = false;
  float rotCounter = 0.0f;
  bool stopRotation = false;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::anim::Animator> anim;
  glm::vec3 startPos{0.0f};
  glm::vec3 endPos{0.0f};
  glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat endRot{1.0f, 0.0f, 0.0f, 0.0f};

  // The island spawn point.
  void SetTargets(engine::GameObject* pTarget);
  void SetTargets(engine::Transform* pTarget);
  void StartMoving(engine::anim::Animator* pAnim);
  void ManagedUpdate() override;
  // The last island plank is paid: one more second of walking, then Complete.
  void Stop();
  void Complete();
  void Defeat();

 private:
  static constexpr float TURN_SPEED = 1.5f;
  static constexpr float COMPLETE_DELAY = 1.0f;
  static constexpr float ISLAND_CAMERA_SPEED = 4.5f;
  static constexpr float FREE_CAMERA_SPEED = 15.0f;
};
