/*
 * Turns a gate's settings into a label and, at the first touch, into a change of the player or the
 * inventory. Start works in two steps: OperationType gives the sign and the tone, then GateType
 * picks the title, the icon, the number shown and the function kept in TriggerAction.
 * OnTriggerEnter runs that function once and plays the sound of the tone. The stat functions share
 * Operate, while wood and money are changed by differences worked out in saturating integers.
 */
#include "game/run/gate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/saturate.h"
#include "game/audio/audio_manager.h"
#include "game/audio/vibration.h"
#include "game/core/singleton.h"
#include "game/economy/inventory_manager.h"
#include "game/localisation/translation_manager.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/widgets/game_screen.h"

namespace {
// count × factor as a count: never below 0, never past the int range.
int Product(int pCount, int pFactor) { return std::max(engine::SatMul(pCount, pFactor), 0); }
// count ÷ divisor toward zero; a divisor of 0 (refused by the level reader) leaves the count.
int Quotient(int pCount, int pDivisor) { return pDivisor > 0 ? pCount / pDivisor : pCount; }
Player& Self(const char* caller) { return Require(Player::Self, "Player.Self", caller); }
InventoryManager& Inventory(const char* caller) {
  return Require(InventoryManager::Instance, "InventoryManager.Instance", caller);
}
}  // namespace

// The fewest significant digits that read back as the same float (9 always do), and at least the
// digits of the whole part, so that 20 prints as 20 rather than 2e+01.
std::string Gate::FormatNumber(float pValue) {
  const double value = static_cast<double>(pValue);
  int wholeDigits = 1;
  // Counts the digits before the point, up to 9: 20 is divided once and gives 2, which is enough
  // for %g to print it without an exponent.
  for (double v = std::fabs(value); v >= 10.0 && wholeDigits < 9; v /= 10.0) ++wholeDigits;
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    // For 1.5, one digit prints 2, which reads back as another number; two digits print 1.5 and
    // end the loop.
    std::snprintf(buffer, sizeof buffer, "%.*g", std::max(digits, wholeDigits), value);
    if (std::strtof(buffer, nullptr) == pValue) break;
  }
  return buffer;
}

void Gate::Start() {
  if (TranslationManager::IsRussian && TranslationManager::staticRussianFont && GateTitleText)
    GateTitleText->font = TranslationManager::staticRussianFont;
  // The label and the action both work from this one value, so they must keep the same scaling for
  // each gate type.
  changeAmount = MinRange;

  std::string sign;
  // Marks adding and subtracting, whose amounts are scaled unlike factors in the fire rate and
  // damage cases below.
  bool addLike = false;
  switch (OperationType) {
    case ::OperationType::Add: sign = "+", isPositive = true, addLike = true; break;
    case ::OperationType::Multiply: sign = "x", isPositive = true; break;
    case ::OperationType::Subtract: sign = "-", isPositive = false, addLike = true; break;
    case ::OperationType::Divide: sign = "/", isPositive = false; break;
    case ::OperationType::None: break;
  }

  const float c = static_cast<float>(changeAmount);
  float shown = 0.0f;
  switch (GateType) {
    case ::GateType::FireRate:
      SetTitle(TranslationKey::FireRateKey);
      TriggerAction = [this] { ApplyFireRate(); };
      HideIcon();
      // An amount of 15 shows as +1.5 when added but as x15 when multiplied; ApplyFireRate scales
      // it the same way.
      shown = addLike ? c / 10.0f : c;
      break;
    case ::GateType::Wood:
      SetTitle(TranslationKey::WoodKey);
      TriggerAction = [this] { ApplyWood(); };
      ShowIcon(true);
      shown = c;
      break;
    case ::GateType::WalkSpeed:
    case ::GateType::ChopSpeed: break;
    case ::GateType::DoubleShot:
      SetTitle(TranslationKey::DoubleShotKey);
      TriggerAction = [this] { DoubleShot(); };
      HideIcon();
      // A shot gate has a fixed number, so the sign and tone chosen from the operation are
      // replaced. The triple shot below does the same with 3.
      shown = 2.0f, sign = "x", isPositive = true;
      break;
    case ::GateType::TripleShot:
      SetTitle(TranslationKey::TripleShotKey);
      TriggerAction = [this] { TripleShot(); };
      HideIcon();
      shown = 3.0f, sign = "x", isPositive = true;
      break;
    case ::GateType::Money:
      SetTitle(TranslationKey::MoneyKey);
      TriggerAction = [this] { ApplyMoney(); };
      ShowIcon(false);
      shown = c;
      break;
    case ::GateType::Damage:
      SetTitle(TranslationKey::DamageKey);
      TriggerAction = [this] { ApplyDamage(); };
      HideIcon();
      // The reverse of the fire rate: 15 shows as +15 when added and as x1.5 when multiplied.
      shown = addLike ? c : c / 10.0f;
      break;
  }
  Require(GateAmountText, "GateAmountText", "Gate.Start").text = sign + FormatNumber(shown);
}

void Gate::SetTitle(TranslationKey pKey) {
  Require(GateTitleText, "GateTitleText", "Gate.Start").text = TranslationManager::GetDefaultText(pKey);
}

void Gate::HideIcon() { Require(iconSpr, "iconSpr", "Gate.Start").gameObject().SetActive(false); }

void Gate::ShowIcon(bool pWood) {
  auto& icon = Require(iconSpr, "iconSpr", "Gate.Start");
  auto& ui = Require(IGameScreen::Current(), "GameUIManager.Instance", "Gate.Start");
  // The icons come from the game screen, so a wood or money gate needs one to exist by the time it
  // starts.
  icon.sprite = pWood ? ui.GetWoodSprite() : ui.GetMoneySprite();
  icon.gameObject().SetActive(true);
}

void Gate::OnTriggerEnter(engine::physics::Collider&) {
  if (triggered) return;
  // Set before the action runs, so that a second collider, or a contact raised during the action,
  // cannot apply the gate twice.
  triggered = true;
  // Calling an empty std::function throws, so a gate without an action skips the call.
  if (TriggerAction) TriggerAction();
  auto& audio = Require(AudioManager::Instance, "AudioManager.Instance", "Gate.OnTriggerEnter");
  if (isPositive)
    audio.PlayPositiveGateSFX();
  else
    audio.PlayNegativeGateSFX();
  vibration::Buzz(engine(), vibration::Cue::Gate);
}

// Returns the new stat, or nothing when there is no result to set, and the callers then leave the
// stat alone. Amount and factor come in separately because each stat scales them in its own way: a
// fire rate gate of 15 passes 1.5 and 15, a damage gate 15 and 1.5.
std::optional<float> Gate::Operate(float pStat, float pAmount, float pFactor) const {
  switch (OperationType) {
    case ::OperationType::Add: return pStat + pAmount;
    case ::OperationType::Multiply: return pStat * pFactor;
    case ::OperationType::Subtract: return pStat - pAmount;
    case ::OperationType::Divide:
      // Dividing by 0 would put infinity or NaN into the stat.
      if (pFactor == 0.0f) return std::nullopt;
      return pStat / pFactor;
    case ::OperationType::None: return std::nullopt;
  }
  return std::nullopt;
}

// The change is the number the gate shows: tenths for the add-like operations.
void Gate::ApplyFireRate() {
  const float c = static_cast<float>(changeAmount);
  auto& player = Self("Gate.ApplyFireRate");
  if (auto rate = Operate(player.GetFireRate(), c / 10.0f, c)) player.SetFireRate(*rate);
}

// A multiplying damage gate shows and applies tenths: x1.5 for 15.
void Gate::ApplyDamage() {
  const float c = static_cast<float>(changeAmount);
  auto& player = Self("Gate.ApplyDamage");
  if (auto damage = Operate(player.GetDamage(), c, c / 10.0f)) player.SetDamage(*damage);
}

void Gate::ApplyWalkSpeed() {
  const float c = static_cast<float>(changeAmount);
  auto& player = Self("Gate.ApplyWalkSpeed");
  if (auto speed = Operate(player.GetWalkSpeed(), c, c)) player.SetWalkSpeed(*speed);
}

void Gate::ApplyChopSpeed() {
  const float c = static_cast<float>(changeAmount);
  auto& player = Self("Gate.ApplyChopSpeed");
  if (auto speed = Operate(player.GetChopSpeed(), c, c)) player.SetChopSpeed(*speed);
}

void Gate::ApplyWood() {
  auto& inventory = Inventory("Gate.ApplyWood");
  switch (OperationType) {
    case ::OperationType::Add: inventory.AddWood(changeAmount); break;
    case ::OperationType::Multiply: {
      const int wood = inventory.GetWood();
      // AddWood takes a gain, not a total, so the wood already held is subtracted from the
      // product: 30 wood times 3 adds 60.
      inventory.AddWood(engine::SatSub(Product(wood, changeAmount), wood));
      break;
    }
    case ::OperationType::Subtract: inventory.ForceRemoveWood(changeAmount); break;
    case ::OperationType::Divide: {
      const int wood = inventory.GetWood();
      // Works out the loss from what stays: 10 wood divided by 3 keeps 3, so 7 are removed. A
      // divisor of 1 removes none.
      inventory.ForceRemoveWood(wood - Quotient(wood, changeAmount));
      break;
    }
    case ::OperationType::None: break;
  }
}

// Does what the gate shows, as the wood gate does; the money is never taken below 0.
void Gate::ApplyMoney() {
  auto& inventory = Inventory("Gate.ApplyMoney");
  const int money = PlayerSave::GetMoney();
  switch (OperationType) {
    case ::OperationType::Add: inventory.AddMoney(changeAmount); break;
    case ::OperationType::Multiply: {
      const int gain = engine::SatSub(Product(money, changeAmount), money);
      // A factor of 0 on 50 money gives a gain of -50, which is passed on as a removal of 50, so
      // neither call gets a negative amount.
      if (gain >= 0)
        inventory.AddMoney(gain);
      else
        inventory.RemoveMoney(engine::SatSub(0, gain));
      break;
    }
    case ::OperationType::Subtract: {
      // Takes at most what is owned: a gate of 80 on 50 money takes 50. The inner max keeps the
      // upper bound from falling below the lower one, which std::clamp does not allow.
      const int take = std::clamp(changeAmount, 0, std::max(money, 0));
      if (take > 0) inventory.RemoveMoney(take);
      break;
    }
    case ::OperationType::Divide: {
      const int take = money - Quotient(money, changeAmount);
      // With 50 money and a divisor of 4, 12 stay and 38 go; when nothing is to be taken, no
      // removal is made.
      if (take > 0) inventory.RemoveMoney(take);
      break;
    }
    case ::OperationType::None: break;
  }
}

void Gate::DoubleShot() { Self("Gate.DoubleShot").SetDoubleShot(); }
void Gate::TripleShot() { Self("Gate.TripleShot").SetTripleShot(); }
