/*
 * Takes wood while a collider stays in the sign's trigger, counts it against the current price and
 * raises the upgrade by one level when that price is paid. Start refreshes cost and value, then
 * either adds the starting wood or reports offline earnings. Progress is kept in PlayerSave, while
 * currCost and currentValue are working copies refreshed from it.
 */
#include "game/economy/bonus_sign.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/saturate.h"
#include "engine/physics/collider.h"
#include "game/core/singleton.h"
#include "game/economy/deposit_pacing.h"
#include "game/economy/inventory_manager.h"
#include "game/localisation/translation_manager.h"
#include "game/save/player_save.h"
#include "game/widgets/game_screen.h"
#include "game/widgets/value_ui.h"

namespace {
constexpr DepositPacing kPacing{BonusSign::DEPOSIT_INTERVAL, BonusSign::GROWTH_TIME};
}  // namespace

void BonusSign::Awake() { lastSaveBeforeThisLoad = PlayerSave::GetLastSaveDate(); }

void BonusSign::Start() {
  const char* caller = "BonusSign.Start";
  hourSign = TranslationManager::IsRussian ? "/час" : "/h";
  // Has to come after hourSign, which the value text appends, and before the branch below, which
  // uses the currentValue computed here.
  SetCostVal();
  const UpgradableData& d = Require(data, "data", caller);
  if (d.UpgradeType == BonusType::BonusWood)
    Require(InventoryManager::Instance, "InventoryManager.Instance", caller).AddWood(currentValue);
  else
    PayOfflineEarnings();
}

void BonusSign::PayOfflineEarnings() {
  const char* caller = "BonusSign.Start";
  // Without a network no amount is worked out; the player gets the offline message instead.
  if (engine().app.internetReachability == engine::NetworkReachability::NotReachable) {
    Require(IGameScreen::Current(), "GameUIManager.Instance", caller).ShowOfflineMessage();
    return;
  }
  if (currentValue <= 0) return;
  const int hours = WholeHoursBetween(lastSaveBeforeThisLoad, PlayerSave::Now());
  // A bonus of 50 and a last save 3 h 40 min ago give 3 whole hours and 150. Less than an hour, or
  // a clock set back, gives zero or less and shows nothing.
  const int amount = engine::SatMul(currentValue, hours);
  if (amount > 0) Require(IGameScreen::Current(), "GameUIManager.Instance", caller).ShowOfflineEarnings(amount);
}

int BonusSign::WholeHoursBetween(const DateTime& from, const DateTime& now) {
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(now - from).count();
  return engine::SatInt(hours);
}

void BonusSign::SetCostVal() {
  const char* caller = "BonusSign.SetCostVal";
  const UpgradableData& d = Require(data, "data", caller);
  const int level = PlayerSave::GetUpgradeLevel(d.UpgradeType);
  // A MaxLevel of 0 or below means no top level. At the top the trigger and the cost display are
  // switched off, but the method carries on so that the value text is still refreshed.
  if (d.MaxLevel > 0 && level >= d.MaxLevel) {
    if (auto* trigger = GetComponent<engine::physics::Collider>()) trigger->SetEnabled(false);
    Require(costUI, "costUI", caller).gameObject().SetActive(false);
  }
  // Earlier part payments count: a cost of 100 with 30 deposited leaves 70 to pay.
  currCost = engine::SatSub(d.GetCost(level), PlayerSave::GetAlreadyDeposited(d.UpgradeType));
  Require(costUI, "costUI", caller).SetText(currCost);
  ShowValue();
}

void BonusSign::Calculate() { ShowValue(); }

void BonusSign::ShowValue() {
  const char* caller = "BonusSign.Calculate";
  const UpgradableData& d = Require(data, "data", caller);
  const int level = PlayerSave::GetUpgradeLevel(d.UpgradeType);
  const bool offline = d.UpgradeType == BonusType::OfflineEarnings;
  currentValue = engine::SatAdd(d.GetValue(level),
                                offline ? PlayerSave::GetOfflineEarningsBonus() : PlayerSave::GetStartWoodBonus());
  auto& value = Require(valueUI, "valueUI", caller);
  if (offline)
    value.SetText(std::to_string(currentValue) + hourSign);
  else
    value.SetText(currentValue);
}

void BonusSign::OnTriggerStay(engine::physics::Collider&) { DepositStep(engine().time.fixedDeltaTime); }

void BonusSign::DepositStep(float dt) {
  const char* caller = "BonusSign.Deposit";
  // TakeWood may first cut depositAmount to what is still owed, so 5 against a remaining 3 takes 3
  // and completes the price.
  if (!kPacing.TakeWood(dt, elapsedTime, elapsedTimeSinceEnter, depositAmount, currCost, caller)) return;
  const BonusType type = Require(data, "data", caller).UpgradeType;
  PlayerSave::Deposit(type, depositAmount);
  currCost = engine::SatSub(currCost, depositAmount);
  Require(costUI, "costUI", caller).SetText(currCost);
  if (currCost <= 0) {
    PlayerSave::LevelUpUpgrade(type);
    // Reads the level again, so it must follow LevelUpUpgrade to pick up the next price and bonus.
    SetCostVal();
    return;
  }
  // Runs after currCost is lowered, so the next deposit is capped by what remains now.
  kPacing.Grow(elapsedTimeSinceEnter, depositAmount, currCost);
}
