/*
 * Opening triggers the animation and starts a timed wait, which then registers the controller with
 * the UpdateManager so ManagedUpdate can move the content. Closing cancels whichever stage is
 * active and restores the position Start recorded.
 */
#include "game/ui/credits_controller.h"

#include "game/core/singleton.h"
#include "game/core/update_managers.h"

void CreditsController::Start() { startPos = Require(contentRT, "contentRT", "CreditsController").anchoredPosition(); }

void CreditsController::OpenCreditsButton() {
  Require(anim, "anim", "CreditsController.OpenCreditsButton").SetTrigger("Open");
  StopRoutine(opening_);
  opening_ = StartRoutine(StartScrollAfterOpening());
}

void CreditsController::CloseCreditsButton() {
  // Without this, a wait still pending would start the scroll after the panel was closed.
  StopRoutine(opening_);
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  Require(contentRT, "contentRT", "CreditsController.CloseCreditsButton").SetAnchoredPosition(startPos);
  Require(anim, "anim", "CreditsController.CloseCreditsButton").SetTrigger("Close");
}

engine::Routine CreditsController::StartScrollAfterOpening() {
  co_await engine::WaitForSeconds(OPEN_SECONDS);
  Require(UpdateManager::Instance, "UpdateManager.Instance", "CreditsController").Add(this);
}

void CreditsController::ManagedUpdate() {
  auto& content = Require(contentRT, "contentRT", "CreditsController.MyUpdate");
  // Frame time keeps the speed steady: a 0.02 s frame moves the content 0.6 units.
  content.SetAnchoredPosition(content.anchoredPosition() + glm::vec2(0.0f, SCROLL_SPEED * time().deltaTime()));
}
