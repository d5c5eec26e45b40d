/*
 * Fills a sign's title, reward text and icon for its bonus type, then destroys the component,
 * leaving the texts in place. UnlockableSign calls it from Start.
 */
#include "game/economy/unlockable_initializer.h"

#include "game/core/singleton.h"
#include "game/localisation/translation_manager.h"
#include "game/widgets/game_screen.h"
#include "game/widgets/value_ui.h"

void UnlockableInitializer::InitMe(BonusType bonusType, int rewardAmount) {
  const char* caller = "UnlockableInitializer.InitMe";
  // Must come before the value text is built, since hourSign is appended to it below.
  if (TranslationManager::IsRussian) hourSign = "/час";
  auto& title = Require(titleText, "titleText", caller);
  auto& value = Require(valueUI, "valueUI", caller);
  auto& image = Require(icon, "icon", caller);
  auto& ui = Require(IGameScreen::Current(), "GameUIManager.Instance", caller);
  const std::string reward = "+" + std::to_string(rewardAmount);
  if (bonusType == BonusType::OfflineEarnings) {
    title.text = TranslationManager::GetDefaultText(TranslationKey::IncreaseOfflineEarnings);
    // A reward of 5 reads "+5/h" with the default hourSign.
    value.SetText(reward + hourSign);
    image.sprite = ui.GetMoneySprite();
  } else {
    title.text = TranslationManager::GetDefaultText(TranslationKey::IncreaseStartingWoodKey);
    value.SetText(reward);
    image.sprite = ui.GetWoodSprite();
  }
  if (TranslationManager::IsRussian) title.font = TranslationManager::staticRussianFont;
  // Comes last, since nothing of this component should be used after it.
  engine::Destroy(this);
}
