/*
 * Shows how much of the way to the finish is covered. InitializeAfterLoad empties the bar and
 * writes the level numbers from the save; StartGame measures the starting distance, shows the bar
 * and joins the update list. ManagedUpdate then compares the distance left with that first one,
 * until FinishRun or destruction takes the bar off the list.
 */
#include "game/run/run_progress_bar.h"

#include <glm/glm.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/saturate.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/motion/move_ui_to_vector.h"
#include "game/run/level.h"
#include "game/save/player_save.h"

engine::Ref<RunProgressBar> RunProgressBar::Instance;

void RunProgressBar::InitializeAfterLoad() {
  const char* caller = "CompletationUI.InizializeMe";
  Require(progressFill, "completationFill", caller).SetFillAmount(0.0f);
  currLevel = PlayerSave::GetLevel();
  Require(currentLevelText, "currentLevelText", caller).text = std::to_string(currLevel);
  Require(nextLevelText, "nextLevelText", caller).text = std::to_string(engine::SatAdd(currLevel, 1));
}

float RunProgressBar::DistanceToFinish(const char* caller) const {
  const glm::vec3 player = Require(playerT, "playerT", caller).transform().position();
  const glm::vec3 finish = Require(finishT, "finishT", caller).transform().position();
  // A straight line in three dimensions, so a sideways offset counts too and the distance is zero
  // just where both positions coincide.
  return glm::distance(player, finish);
}

void RunProgressBar::StartGame() {
  const char* caller = "CompletationUI.StartGame";
  // Looked up at the start of the run, because Level sets Instance in InitMe and must have done so
  // by now.
  finishT =
      &Require(Require(Level::Instance, "Level.Instance", caller).GetFinishTransform(), "the level's finish", caller);
  Require(progressFill, "completationFill", caller).SetFillAmount(0.0f);
  // Every later fill is measured against this value, so it is taken before the first update.
  startDistance = DistanceToFinish(caller);
  gameObject().SetActive(true);
  Require(UpdateManager::Instance, "UpdateManager.Instance", caller).Add(this);
}

void RunProgressBar::ManagedUpdate() {
  const char* caller = "CompletationUI.MyUpdate";
  // A run that starts on the finish has nothing left to cover.
  const float fill = startDistance > 0.0f ? 1.0f - DistanceToFinish(caller) / startDistance : 1.0f;
  // With 100 at the start and 25 left, the fill is 0.75.
  Require(progressFill, "completationFill", caller).SetFillAmount(fill);
}

void RunProgressBar::FinishRun() {
  // Updates stop before the bar slides away, so the fill keeps its last value.
  if (UpdateManager* u = UpdateManager::Instance.get()) u->Remove(this);
  Require(GetComponent<MoveUIToVector>(), "the bar's MoveUIToVector", "CompletationUI.FinishRun").MoveToTarget();
}

void RunProgressBar::OnDestroy() {
  // Covers a bar destroyed in the middle of a run, before FinishRun could take it off the list.
  if (UpdateManager* u = UpdateManager::Instance.get()) u->Remove(this);
}
