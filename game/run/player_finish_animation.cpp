/*
 * Takes the character from the finish line to the island and over its bridge. StartMoving switches
 * the controller off and joins the update list; ManagedUpdate then runs three stages, a turn, a
 * straight walk to the target and a walk through the controller, where the end of one raises the
 * flag for the next. Stop schedules Complete, which hands control to free movement and destroys
 * this component, while Defeat halts the walk and leaves the component in place. The target must
 * be set before the turn ends.
 */
#include "game/run/player_finish_animation.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/motion/motion_math.h"
#include "game/run/camera_follow_target.h"
#include "game/run/player_movement.h"
#include "game/widgets/game_screen.h"

namespace {

// Normalised linear interpolation along the shorter way round.
glm::quat Nlerp(glm::quat a, glm::quat b, float t) {
  // A quaternion and its negative are the same rotation; a negative dot product means the blend
  // would go the long way, so one end is flipped.
  if (glm::dot(a, b) < 0.0f) b = -b;
  // Blending by component shortens the result: halfway between a half turn and none the length is
  // about 0.71, and normalising it gives a quarter turn.
  return glm::normalize(
      glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

CameraFollowTarget& MainCameraFollow(engine::Engine& engine, const char* caller) {
  auto& camera = Require(engine::render::Camera::main(engine), "main camera", caller);
  return Require(camera.GetComponent<CameraFollowTarget>(), "CameraFollowTarget of the main camera", caller);
}

}  // namespace

void PlayerFinishAnimation::SetTargets(engine::GameObject* pTarget) { target = pTarget; }

void PlayerFinishAnimation::SetTargets(engine::Transform* pTarget) {
  target = pTarget ? &pTarget->gameObject() : nullptr;
}

void PlayerFinishAnimation::StartMoving(engine::anim::Animator* pAnim) {
  anim = pAnim;
  // Off while the straight walk writes the position directly; ManagedUpdate switches it on again
  // on arrival.
  Require(GetComponent<engine::physics::CharacterController>(), "controller", "PlayerFinishAnimation.StartMoving")
      .SetEnabled(false);
  startRot = transform().rotation();
  endRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  Require(UpdateManager::Instance, "UpdateManager", "PlayerFinishAnimation.StartMoving").Add(this);
}

void PlayerFinishAnimation::ManagedUpdate() {
  const float dt = time().deltaTime();
  // At 1.5 per second the turn takes about 0.67 s. The counter keeps growing afterwards, and the
  // clamp holds the rotation at endRot.
  rotCounter += dt * TURN_SPEED;
  transform().SetRotation(Nlerp(startRot, endRot, motion_math::Clamp01(rotCounter)));

  // stopRotation lets this block run once, although rotCounter stays above 1 from here on.
  if (rotCounter >= 1.0f && !stopRotation) {
    stopRotation = true;
    startLerping = true;
    Require(anim, "anim", "PlayerFinishAnimation.MyUpdate").SetBool("Moving", true);
    // Both ends are read once, so the walk keeps its line even if the target moves later.
    startPos = transform().position();
    endPos = Require(target, "target", "PlayerFinishAnimation.MyUpdate").transform().position();
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }

  if (startLerping) {
    // Starts in the same frame in which the turn ends. The walk is timed, not paced: after 0.25 s
    // a quarter of the distance is covered, however long it is.
    walkCounter += dt;
    const float t = motion_math::Clamp01(walkCounter);
    transform().SetPosition(startPos + (endPos - startPos) * t);
    if (walkCounter >= 1.0f) {
      Require(GetComponent<engine::physics::CharacterController>(), "controller", "PlayerFinishAnimation.MyUpdate")
          .SetEnabled(true);
      startLerping = false;
      // The block below already sees this flag, so the controller walk begins in the frame of
      // arrival.
      movingCC = true;
      auto& follow = MainCameraFollow(engine(), "PlayerFinishAnimation.MyUpdate");
      follow.speed = ISLAND_CAMERA_SPEED;
      follow.offset = {0.0f, 12.0f, -14.0f};
    }
  }

  if (movingCC) {
    const glm::vec3 forward = transform().forward();
    // The vertical part of forward is dropped, so this step neither lifts nor lowers the
    // character.
    Require(GetComponent<engine::physics::CharacterController>(), "controller", "PlayerFinishAnimation.MyUpdate")
        .Move({forward.x * runSpeed * dt, 0.0f, forward.z * runSpeed * dt});
  }
}

void PlayerFinishAnimation::Stop() {
  Invoke(
      "Complete", [this] { Complete(); }, COMPLETE_DELAY);
}

void PlayerFinishAnimation::Complete() {
  // Leaves the list first, so this component no longer drives the controller when free movement
  // takes over and the manager does not keep a destroyed entry.
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  Require(GetComponent<PlayerMovement>(), "PlayerMovement", "PlayerFinishAnimation.Complete").StartFreeMovement();
  MainCameraFollow(engine(), "PlayerFinishAnimation.Complete").speed = FREE_CAMERA_SPEED;
  Require(IGameScreen::Current(), "GameUIManager.Instance", "PlayerFinishAnimation.Complete").ShowNextLevelButton();
  engine::Destroy(this);
}

void PlayerFinishAnimation::Defeat() {
  // movingCC stays raised, so leaving the update list is what stops the walk.
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  // The animator arrives in StartMoving, so a defeat here needs that call to have come first.
  auto& a = Require(anim, "anim", "PlayerFinishAnimation.Defeat");
  a.SetBool("Moving", false);
  a.SetTrigger("Defeat");
}
