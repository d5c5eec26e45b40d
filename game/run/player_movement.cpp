/*
 * Drives the character along the track and owns its input. Awake creates the input actions and
 * listens for press and release, which just set isMoving; StartGame joins the update list, and
 * ManagedUpdate then steers sideways and runs forward each frame. A defeat drops the handlers and
 * leaves the list. RunCompleted leaves the list too, then starts PlayerFinishAnimation after a
 * delay; that component later calls StartFreeMovement, which passes the same input actions to the
 * island walk.
 */
#include "game/run/player_movement.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/input/free_player_movement.h"
#include "game/run/player_finish_animation.h"

std::shared_ptr<GameInputActions> PlayerMovement::Input;

namespace {
constexpr float kStartCompleteRunDelay = 1.5f;
}

void PlayerMovement::Awake() {
  controller = GetComponent<engine::physics::CharacterController>();
  ownInput_ = std::make_shared<GameInputActions>();
  // The static shares the set with other code, while ownInput_ remembers which set this character
  // made and has to dispose of.
  Input = ownInput_;
  Input->Enable();
  auto& click = Input->Player().Click();
  performedListener_ = click.performed.AddListener([this](const auto& c) { StartMoving(c); });
  canceledListener_ = click.canceled.AddListener([this](const auto& c) { StopMoving(c); });
}

// The actions outlive the character (the static keeps them until the next scene's character):
// drop the handlers that point here and stop the set listening to the devices.
void PlayerMovement::OnDestroy() {
  RemoveClickHandlers();
  if (!ownInput_) return;
  ownInput_->Dispose();
  // The next character may already have put its own set here; that one must stay.
  if (Input == ownInput_) Input.reset();
  ownInput_.reset();
}

void PlayerMovement::RemoveClickHandlers() {
  // Runs on a defeat and again in OnDestroy, and does nothing once the set or its asset is gone.
  if (!ownInput_ || !ownInput_->asset()) return;
  auto& click = ownInput_->Player().Click();
  click.performed.RemoveListener(performedListener_);
  click.canceled.RemoveListener(canceledListener_);
}

void PlayerMovement::StartMoving(const engine::input::CallbackContext&) { isMoving = true; }

void PlayerMovement::StopMoving(const engine::input::CallbackContext&) { isMoving = false; }

void PlayerMovement::StartGame() {
  if (started) return;
  started = true;
  auto& anim = Require(animator, "animator", "PlayerMovement.StartGame");
  anim.SetTrigger("Run");
  anim.SetTrigger("Throw");
  screenWidth = static_cast<float>(engine().screen.width);
  // Set before joining the update list, because ManagedUpdate divides by it.
  halfScreenWidth = screenWidth * 0.5f;
  Require(UpdateManager::Instance, "UpdateManager", "PlayerMovement.StartGame").Add(this);
}

void PlayerMovement::ManagedUpdate() {
  auto& cc = Require(controller, "controller", "PlayerMovement.MyUpdate");
  const float dt = time().deltaTime();
  // Off while the sideways position is written straight to the transform, and on again before Move
  // makes the forward step.
  cc.SetEnabled(false);
  // With no finger down, the character still heads for the last lane chosen.
  float target = finalPosX;
  if (isMoving && Input) {
    const float x = Input->Player().ClickPosition().ReadValue<glm::vec2>().x;
    // The factor 2 lets the middle half of the screen span the whole track. On a screen 1000 wide,
    // x = 625 gives 0.5 and a target of 1.9; x = 750 gives 1 and the edge at 3.8.
    const float a = (x - halfScreenWidth) / halfScreenWidth * 2.0f;
    target = a < -1.0f ? -MAX_X_ON_MAP : std::min(a, 1.0f) * MAX_X_ON_MAP;
    finalPosX = target;
  }
  // Covers a share of the remaining gap, 14% in a frame of 0.02 s, so it slows as it nears the
  // lane. Above about 0.14 s the share passes 1 and overshoots the lane; the clamp still keeps the
  // character on the track.
  currentPosX = std::clamp(currentPosX + (target - currentPosX) * dt * SIDE_SPEED, -MAX_X_ON_MAP, MAX_X_ON_MAP);
  const glm::vec3 p = transform().position();
  transform().SetPosition({currentPosX, p.y, p.z});
  cc.SetEnabled(true);
  cc.Move({0.0f, 0.0f, dt * RUN_SPEED});
}

void PlayerMovement::Die() {
  // Later presses no longer reach isMoving, though the action set itself lives on until OnDestroy.
  RemoveClickHandlers();
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  auto& anim = Require(animator, "animator", "PlayerMovement.Die");
  anim.SetTrigger("Stop");
  anim.SetTrigger("Die");
}

void PlayerMovement::StopAndDefeat() {
  RemoveClickHandlers();
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  auto& anim = Require(animator, "animator", "PlayerMovement.StopAndDefeat");
  anim.SetTrigger("Stop");
  anim.SetTrigger("Defeat");
}

void PlayerMovement::RunCompleted() {
  // Unlike the defeats, this keeps the click handlers; the input is still needed for the island
  // walk.
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  auto& anim = Require(animator, "animator", "PlayerMovement.RunCompleted");
  anim.ResetTrigger("Run");
  anim.SetTrigger("Stop");
  anim.SetTrigger("Finish");
  // Stays off through the delay and the finish animation's turn and straight walk.
  Require(controller, "controller", "PlayerMovement.RunCompleted").SetEnabled(false);
  // The finish animation reads this half turn as its starting rotation and turns back from it.
  transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
  Invoke(
      "StartCompleteRunAnimation", [this] { StartCompleteRunAnimation(); }, kStartCompleteRunDelay);
}

void PlayerMovement::StartCompleteRunAnimation() {
  Require(GetComponent<PlayerFinishAnimation>(), "PlayerFinishAnimation", "PlayerMovement.StartCompleteRunAnimation")
      .StartMoving(animator.get());
}

void PlayerMovement::Finish() {
  Require(GetComponent<PlayerFinishAnimation>(), "PlayerFinishAnimation", "PlayerMovement.Finish").Stop();
}

void PlayerMovement::StartFreeMovement() {
  auto& anim = Require(animator, "animator", "PlayerMovement.StartFreeMovement");
  anim.SetTrigger("Idle");
  // Input must still hold this character's actions here, as they are handed on together with the
  // animator.
  Require(GetComponent<FreePlayerMovement>(), "FreePlayerMovement", "PlayerMovement.StartFreeMovement")
      .InitMe(Input, &anim);
}

void PlayerMovement::SetWalkSpeed(float) {}
