/*
 * Plays one level attempt at a time as a state machine that Step moves on. A won attempt goes
 * through Menu, Running, Island, Claiming and Ended; a defeat in Running or Island goes to
 * Retrying, and from there to Ended. A new Level instance starts the next attempt through Begin.
 * Input leaves through hands_, and each result leaves through onAttempt, called by End.
 * phaseStart_ and lastClick_ are shared by all phases: they pace the presses and tell Press when
 * to give up on a button.
 */
#include "app/bot/autoplayer.h"

#include <algorithm>

#include "app/bot/island_route.h"
#include "app/bot/lane_planner.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/economy/damage_shop.h"
#include "game/economy/fire_rate_shop.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/island.h"
#include "game/economy/offline_earnings_window.h"
#include "game/economy/unlockable_sign.h"
#include "game/flow/game_manager.h"
#include "game/input/free_player_movement.h"
#include "game/input/floating_joystick.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_button.h"
#include "game/ui/tap_button.h"

namespace bot {
namespace {

constexpr double kSettleSeconds = 0.5;   // after a scene is up or a window opens, before pressing
constexpr double kClickPause = 0.25;     // between two presses of the menu
constexpr double kButtonPatience = 10;   // a button that cannot be pressed this long stops the bot
constexpr int kMaxBuysPerVisit = 40;     // a fortune is spent over several menus, never past the attempt limit
constexpr float kSteerHeight = 0.4f;     // of the screen, where the steering finger rests
constexpr float kStickPixels = 60.0f;    // drag of the joystick: past its full tilt
constexpr float kArrive = 0.4f;          // from a sign's centre, where the walk stops

bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
bool Shown(const engine::Ref<engine::GameObject>& o) { return Shown(o.get()); }

const char* BiomeName(BiomeType b) {
  switch (b) {
    case BiomeType::Hills: return "Hills";
    case BiomeType::Desert: return "Desert";
    case BiomeType::Snow: return "Snow";
    case BiomeType::Forest: return "Forest";
  }
  return "?";
}

int Wood() { return InventoryManager::Instance ? InventoryManager::Instance->GetWood() : 0; }

// The shop's buy button, when its offer is a money price the player can pay now.
const engine::GameObject* Affordable(const UpgradeShop* shop, const GameUIManager& ui) {
  if (!shop || !shop->priceText || !shop->priceIcon) return nullptr;
  // The price text sits directly on the button, so its parent is the object to click. The icon's
  // sprite tells a money price from another kind of offer.
  const engine::GameObject* button = shop->priceText->gameObject().parent();
  if (!Shown(button) || shop->priceIcon->sprite != ui.GetMoneySprite()) return nullptr;
  return PlayerSave::GetMoney() >= shop->currPrice ? button : nullptr;
}

}  // namespace

double Autoplayer::Since(double t) const { return engine_.time.time - t; }

void Autoplayer::Step() {
  if (stuck_) return;
  GameUIManager* ui = GameUIManager::Instance.get();
  Level* level = Level::Instance.get();
  if (!ui || !GameManager::Instance || !level || Shown(ui->loadingWindow)) return;
  // Apart from its first call, this is the way out of Ended: the phase stays there until another
  // Level instance turns up.
  if (level != level_.get()) Begin(*level);
  if (phase_ != Phase::Ended && Since(attemptStart_) > ATTEMPT_LIMIT) {
    End("stuck", "time limit");
    return;
  }
  // An open notice holds back every phase, so nothing under it gets pressed. The time limit is
  // tested before this, so it still runs out while a window stays open.
  if (DismissWindows(*ui)) return;
  switch (phase_) {
    case Phase::Menu:
      if (Since(phaseStart_) < kSettleSeconds || Since(lastClick_) < kClickPause) return;
      // One purchase per call, then a return, so that kClickPause passes before the next. Play is
      // tried once nothing is affordable, the buy button cannot be clicked, or the visit's 40
      // purchases are used up.
      if (buysThisVisit_ < kMaxBuysPerVisit && BuyUpgrade(*ui)) {
        ++buysThisVisit_;
        return;
      }
      if (Press(FindNamed(ui->mainMenuWindow.get(), "Play"), "play")) {
        reader_.Attach(*level, *Player::Self);
        phase_ = Phase::Running;
        phaseStart_ = engine_.time.time;
      }
      return;
    case Phase::Running:
      if (Shown(ui->gameOverWindow)) {
        hands_.Release();
        // Steer has noted the last thing touched; "run" stands in when it noted nothing.
        lossCause_ = lossCause_.empty() ? "run" : lossCause_;
        End("lost", lossCause_);
        return;
      }
      if (level->isFinish) {
        hands_.Release();
        // Taken before Walk spends the wood on signs, as the record wants what was carried over
        // the finish line.
        attempt_.wood = Wood();
        phase_ = Phase::Island;
        phaseStart_ = engine_.time.time;
        return;
      }
      Steer();
      return;
    case Phase::Island:
      if (Shown(ui->gameOverWindow)) {
        hands_.Release();
        End("lost", "island bridge");
        return;
      }
      Walk(*ui);
      return;
    case Phase::Claiming:
      if (!Shown(ui->gameWinWindow) || Since(phaseStart_) < kSettleSeconds) return;
      // End runs only after the click has gone out, so the money it records is read after the
      // claim.
      if (Press(FindNamed(ui->gameWinWindow.get(), "ClaimFree"), "claim")) End("won", "");
      return;
    case Phase::Retrying:
      if (Since(phaseStart_) < kSettleSeconds) return;
      // The loss was already reported when it happened. Ended here only waits for the retried
      // level to appear.
      if (Press(FindNamed(ui->gameOverWindow.get(), "Retry"), "retry"))
        phase_ = Phase::Ended;
      return;
    case Phase::Ended: return;
  }
}

void Autoplayer::Begin(Level& level) {
  level_ = &level;
  // The finger may still be held from the previous scene, and a press carried over would keep
  // Steer from sending a new one.
  hands_.Release();
  reader_ = TrackReader{};
  phase_ = Phase::Menu;
  // All three clocks start together, so the settling pause and the button patience count from the
  // new scene and not from the last attempt.
  attemptStart_ = phaseStart_ = lastClick_ = engine_.time.time;
  buysThisVisit_ = 0;
  lossCause_.clear();
  attempt_ = Attempt{};
  attempt_.level = PlayerSave::GetLevel();
  attempt_.biome = BiomeName(PlayerSave::GetCurrentBiome());
}

// Windows that open over the menu by themselves: the offline notice and the offline earnings.
bool Autoplayer::DismissWindows(GameUIManager& ui) {
  const engine::GameObject* earnings = ui.offlineEarningsWindow ? &ui.offlineEarningsWindow->gameObject() : nullptr;
  for (const engine::GameObject* window : {static_cast<const engine::GameObject*>(ui.offlineWindow.get()), earnings}) {
    if (!Shown(window)) continue;
    if (Since(lastClick_) >= kClickPause) {
      const engine::GameObject* button = FindNamed(window, "Close");
      // Close is preferred, and Claim is looked for only when the window has no Close.
      Press(button ? button : FindNamed(window, "Claim"), "window");
    }
    // True even when the pause kept back the press: as long as the window shows, Step must go no
    // further.
    return true;
  }
  return false;
}

// The cheaper of the upgrades the money pays for; never the offer that costs an advertisement.
bool Autoplayer::BuyUpgrade(GameUIManager& ui) {
  const UpgradeShop* shops[2] = {ui.fireRateShop.get(), ui.damageShop.get()};
  const engine::GameObject* best = nullptr;
  int bestPrice = 0;
  // The comparison is strict, so on equal prices the fire-rate shop, first in the list, is kept.
  // Prices of 50 and 40 pick the damage shop, 50 and 50 the fire rate.
  for (const UpgradeShop* shop : shops)
    if (const engine::GameObject* button = Affordable(shop, ui); button && (!best || shop->currPrice < bestPrice)) {
      best = button;
      bestPrice = shop->currPrice;
    }
  return best && Press(best, "buy");
}

void Autoplayer::Steer() {
  Player* player = Player::Self.get();
  if (!player || !reader_.attached()) return;
  const TrackView view = reader_.Read(static_cast<float>(engine_.time.time));
  const float x = ChooseLane(view);
  const std::string touching = reader_.Touching();
  // An empty answer leaves the old cause in place, so a defeat seen some frames later still names
  // the last touch.
  if (!touching.empty()) lossCause_ = touching;
  const glm::vec2 at{ScreenXFor(x, static_cast<float>(engine_.screen.width)),
                    static_cast<float>(engine_.screen.height) * kSteerHeight};
  // The finger goes down once and then stays down for the whole run; later frames only move it.
  if (!hands_.pressed())
    hands_.Press(at);
  else
    hands_.MoveTo(at);
}

void Autoplayer::Walk(GameUIManager& ui) {
  Player* player = Player::Self.get();
  auto* walker = player ? player->GetComponent<FreePlayerMovement>() : nullptr;
  NextLevelButton* next = ui.nextLevelButton.get();
  if (next && Shown(&next->gameObject())) {
    const auto* button = next->GetComponent<TapButton>();
    // A button that shows but is not enabled yet falls through, and the walk goes on. Once it is
    // enabled, walking stops for good, even while the click pause is still running.
    if (button && button->isEnable) {
      hands_.Release();
      if (Since(lastClick_) >= kClickPause && Press(&next->gameObject(), "next level")) {
        phase_ = Phase::Claiming;
        phaseStart_ = engine_.time.time;
      }
      return;
    }
  }
  if (!walker || !walker->joystick || !Shown(&walker->joystick->gameObject()) || !Island::Instance) return;
  const std::vector<Sign> signs = ReadSigns(Island::Instance->gameObject());
  // Without wood there is nothing to spend, so no sign is chosen. The -1 becomes a zero stick
  // below, which lifts the finger.
  const int choice = Wood() > 0 ? ChooseSign(signs) : -1;
  const glm::vec3 p = player->transform().position();
  const glm::vec2 stick =
      choice < 0 ? glm::vec2(0.0f) : StickToward({p.x, p.z}, signs[static_cast<std::size_t>(choice)].at, kArrive);
  if (stick == glm::vec2(0.0f)) {
    hands_.Release();
    return;
  }
  if (!hands_.pressed()) {
    // The centre is looked up only while the finger is up and kept for the whole drag, so later
    // moves are offsets from where the finger went down. A stick of (1, 0) puts it 60 pixels to
    // the right of that point.
    if (!hands_.Reachable(walker->joystick->gameObject(), stickCentre_)) return;
    hands_.Press(stickCentre_);
  }
  hands_.MoveTo(stickCentre_ + stick * kStickPixels);
}

bool Autoplayer::Press(const engine::GameObject* button, const char* what) {
  if (button && hands_.Click(*button)) {
    lastClick_ = engine_.time.time;
    return true;
  }
  // Patience counts from the later of the phase's start and the last click that worked: in a phase
  // begun at 5 s with a click at 12 s, the bot gives up after 22 s. A null button counts as a
  // failed press too, so a missing object ends the same way.
  if (Since(std::max(phaseStart_, lastClick_)) > kButtonPatience) {
    engine::Log::Error(std::string("Autoplay: the ") + what + " button cannot be pressed");
    End("stuck", std::string("no ") + what + " button");
  }
  return false;
}

void Autoplayer::End(const std::string& outcome, const std::string& cause) {
  attempt_.outcome = outcome;
  attempt_.cause = cause;
  // An attempt that ended before the finish has no wood noted yet, so it is read now. A win keeps
  // the figure from the finish line, even when that was zero.
  if (outcome != "won" && attempt_.wood == 0) attempt_.wood = Wood();
  attempt_.money = PlayerSave::GetMoney();
  attempt_.damageLevel = PlayerSave::GetDamageLevel();
  attempt_.fireRateLevel = PlayerSave::GetFireRateLevel();
  // Without an island both item counts stay at zero.
  if (Island::Instance) {
    const auto signs = Island::Instance->gameObject().GetComponentsInChildren<UnlockableSign>(true);
    attempt_.items = static_cast<int>(signs.size());
    attempt_.itemsUnlocked =
        static_cast<int>(std::count_if(signs.begin(), signs.end(), [](const UnlockableSign* s) { return s->isUnlocked; }));
  }
  attempt_.seconds = Since(attemptStart_);
  if (outcome == "stuck") stuck_ = true;
  phase_ = outcome == "lost" ? Phase::Retrying : Phase::Ended;
  phaseStart_ = engine_.time.time;
  // Called last, so that a listener finds the phase and stuck() already settled.
  if (onAttempt) onAttempt(attempt_);
}

}  // namespace bot
