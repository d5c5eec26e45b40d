#include "game/ui/first_run_hints.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/settings.h"
#include "engine/render/camera.h"
#include "game/core/game_flow.h"
#include "game/core/update_managers.h"
#include "game/economy/island.h"
#include "game/economy/sign_finder.h"
#include "game/input/free_player_movement.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/ui/hint_hand.h"

namespace {

constexpr float kHandReach = 240.0f;  // canvas units the walk hand travels toward the sign

bool Registered(IUpdatable* what) {
  return what && UpdateManager::Instance && UpdateManager::Instance->updatables.IndexOf(what) >= 0;
}

void Show(const engine::Ref<engine::GameObject>& hint, bool shown) {
  if (hint && hint->activeSelf() != shown) hint->SetActive(shown);
}

}  // namespace

bool FirstRunHints::Done(const char* key) const {
  const auto* settings = engine::platform::Settings::Of(engine());
  return !settings || settings->GetInt(key, 0) != 0;
}

void FirstRunHints::MarkDone(const char* key) {
  if (auto* settings = engine::platform::Settings::Of(engine())) {
    settings->SetInt(key, 1);
    settings->Save();
  }
}

void FirstRunHints::Update() {
  UpdateSteer();
  UpdateWalk();
}

void FirstRunHints::UpdateSteer() {
  // The saved level is 1 all through the first run; it turns 2 on the island bridge.
  const bool running = Registered(run.get()) && PlayerSave::GetLevel() == 1;
  if (!running || Done(STEER_DONE_KEY)) {
    Show(steerHint, false);
    return;
  }
  // While the game stands still (a pause), presses are the panel's, and so is one held on past it.
  if (!UpdateManager::Instance->enabled()) {
    heldAtStart_ = true;
    return;
  }
  if (run->isMoving && !heldAtStart_) {
    MarkDone(STEER_DONE_KEY);
    Show(steerHint, false);
    return;
  }
  if (!run->isMoving) heldAtStart_ = false;
  Show(steerHint, true);
}

void FirstRunHints::UpdateWalk() {
  const IGameFlow* flow = IGameFlow::Current();
  const bool firstIsland = flow && flow->CurrentLevel() == 1;
  if (!firstIsland || !Registered(walk.get()) || Done(WALK_DONE_KEY)) {
    Show(walkHint, false);
    return;
  }
  if (walk->isMoving) {
    MarkDone(WALK_DONE_KEY);
    Show(walkHint, false);
    return;
  }
  Show(walkHint, true);
  AimWalkHand();
}

void FirstRunHints::AimWalkHand() {
  if (!walkHand || !Island::Instance) return;
  const glm::vec3 at = walk->transform().position();
  engine::GameObject* sign = NearestSignTakingWood(*Island::Instance, at);
  const engine::render::Camera* camera = engine::render::Camera::main(engine());
  if (!sign || !camera) return;
  const glm::vec3 a = camera->WorldToScreenPoint(at);
  const glm::vec3 b = camera->WorldToScreenPoint(sign->transform().position());
  glm::vec2 d{b.x - a.x, b.y - a.y};
  if (glm::dot(d, d) < 1.0f) return;
  walkHand->to = walkHand->from + glm::normalize(d) * kHandReach;
  // Never down into the hint's own line: a sign behind is shown by a hand going sideways.
  walkHand->to.y = std::max(walkHand->to.y, walkHand->from.y);
}
