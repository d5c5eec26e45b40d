/*
 * Works out the level's win reward, shows it times the needle's current multiplier, and pays it
 * once. Animation events arrive by name in ReceiveEvent and change currMul through SetMul, which
 * redraws text and icon. Either claim stops the needle, sets claimed, adds the money to
 * InventoryManager and reloads the scene after a delay; the advertisement claim pays only from the
 * callback it hands over.
 */
#include "game/economy/reward_bar.h"

#include "engine/anim/animator.h"
#include "engine/core/saturate.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/core/game_flow.h"
#include "game/core/singleton.h"
#include "game/economy/inventory_manager.h"
#include "game/motion/motion_math.h"
#include "game/save/player_save.h"

int RewardBar::RewardFor(int pLevel) {
  return engine::SatTrunc(LevelFormula::GetLinearValue(BASE_REWARD, REWARD_MUL, static_cast<float>(pLevel)));
}

void RewardBar::Start() {
  currRewardAmount = RewardFor(PlayerSave::GetLevel());
  SetMul(1);
}

void RewardBar::SetMul(int pMul) {
  currMul = pMul;
  Require(rewardText, "rewardText", "RewardBar.Mulx").text = std::to_string(engine::SatMul(currRewardAmount, currMul));
  PlaceRewardIcon();
}

// Icon and amount are centred together where the amount's box was laid out, so a longer amount
// pushes the icon out instead of running into it.
void RewardBar::PlaceRewardIcon() {
  if (!rewardIcon) return;
  const char* caller = "RewardBar.Mulx";
  auto& textRect = Require(rewardText->GetComponent<engine::ui::RectTransform>(), "rewardText's RectTransform", caller);
  auto& iconRect = Require(rewardIcon->GetComponent<engine::ui::RectTransform>(), "rewardIcon's RectTransform", caller);
  // Taken once, before the first move: reading it on later calls would return the shifted text
  // position and the pair would drift.
  if (!centreKnown_) {
    rewardCentre_ = textRect.anchoredPosition();
    centreKnown_ = true;
  }
  const float textWidth = rewardText->preferredWidth();
  const float iconWidth = iconRect.sizeDelta().x;
  // Centre x 0, icon 40, gap 12 and text 48 make 100 in all, so left is -50, the icon is centred
  // at -30 and the text at 26.
  const float left = rewardCentre_.x - (iconWidth + ICON_GAP + textWidth) / 2;
  iconRect.SetAnchoredPosition({left + iconWidth / 2, rewardCentre_.y});
  textRect.SetAnchoredPosition({left + iconWidth + ICON_GAP + textWidth / 2, rewardCentre_.y});
  textRect.SetSizeDelta({textWidth, textRect.sizeDelta().y});  // the box hugs the amount: the icon sits beside it
}

bool RewardBar::ReceiveEvent(const std::string& name) {
  // An unknown name returns false and leaves the multiplier as it was.
  if (name == "Mulx1")
    Mulx1();
  else if (name == "Mulx2")
    Mulx2();
  else if (name == "Mulx5")
    Mulx5();
  else
    return false;
  return true;
}

void RewardBar::StopNeedle(const char* caller) {
  Require(GetComponent<engine::anim::Animator>(), "the needle's Animator", caller).SetEnabled(false);
}

// A second press before the reload would pay the reward again; only the first claim counts.
void RewardBar::ClaimButtonAd() {
  if (claimed) return;
  const char* caller = "RewardBar.ClaimButtonAd";
  // Switching the Animator off ends the events that change currMul, so the callback pays the
  // multiplier shown at the press.
  StopNeedle(caller);
  auto& ads = Require(AdsManager::Instance, "AdsManager.Instance", caller);
  claimed = true;
  ads.ShowRewardedAd([this] {
    Require(InventoryManager::Instance, "InventoryManager.Instance", "RewardBar.ClaimButtonAd")
        .AddMoney(engine::SatMul(currRewardAmount, currMul));
    Invoke(
        "Complete", [this] { Complete(); }, WAIT_BEFORE_NEXT_LEVEL);
  });
}

void RewardBar::ClaimButtonFree() {
  if (claimed) return;
  const char* caller = "RewardBar.ClaimButtonFree";
  StopNeedle(caller);
  auto& inventory = Require(InventoryManager::Instance, "InventoryManager.Instance", caller);
  claimed = true;
  // The multiplier is left out even if one is on show: a reward of 4 under x5 pays 4 here and 20
  // for the advertisement.
  inventory.AddMoney(currRewardAmount);
  Invoke(
      "Complete", [this] { Complete(); }, FREE_CLAIM_DELAY);
}

void RewardBar::Complete() {
  Require(IGameFlow::Current(), "GameManager.Instance", "RewardBar.Complete").ReloadScene();
}
