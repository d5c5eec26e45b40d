// The two upgrade panels on the main menu of the loaded game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/economy/damage_shop.h"
#include "game/economy/fire_rate_shop.h"
#include "game/economy/inventory_manager.h"
#include "game/flow/game_manager.h"
#include "game/localisation/translation_manager.h"
#include "game/motion/ui_shake.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

// Checks the prices, offers and limits of the damage and fire rate shops, first as plain formulas
// and then through the panels of a loaded scene. The scene tests share one path: `Load` writes a
// save, loads the scene from it and fetches both shops, then taps go in through `BuyClick` or the
// event system. Results are read back from the save, the player's stats, the recorded sounds and
// the panels' texts, icons and colours. A shop offers its next level for money or, after a
// purchase leaves the player short, for one advertisement break.
struct ShopPriceCase {
  int level, damage, fireRate;
};

// price = multiplier × level + base, truncated: 12.5 L + 20 and 7.5 L + 6.5.
TEST(ShopPrices, FollowTheLinearFormulaTruncated) {
  // Each row makes exactly one of the two prices end in .5, so truncation is tested throughout:
  // level 3 gives 57.5 → 57 for damage and a whole 29 for fire rate, level 2 a whole 45 and 21.5 →
  // 21.
  for (const ShopPriceCase c : {ShopPriceCase{0, 20, 6},
                                {1, 32, 14},
                                {2, 45, 21},
                                {3, 57, 29},
                                {4, 70, 36},
                                {5, 82, 44},
                                {10, 145, 81},
                                {20, 270, 156},
                                {499, 6257, 3749}}) {
    EXPECT_EQ(DamageShop::PriceFor(c.level), c.damage) << "level " << c.level;
    EXPECT_EQ(FireRateShop::PriceFor(c.level), c.fireRate) << "level " << c.level;
  }
}

struct ShopScene : scenetest::GameSceneTest {
  DamageShop* damage = nullptr;
  FireRateShop* fire = nullptr;
  // The language flag and font are static and outlive the scene, so without the reset the Russian
  // test would leak into whatever runs next.
  void TearDown() override { TranslationManager::ResetForTests(); }
  // The save has to be written before the scene loads, because the panels take their levels and
  // money from it. The shop pointers belong to the scene loaded here and must be fetched again
  // after anything that replaces it.
  void Load(int money, int damageLevel, int fireLevel) {
    WithSave([&] {
      PlayerSave::saveData.Money = money;
      PlayerSave::saveData.DamageLevel = damageLevel;
      PlayerSave::saveData.FireRateLevel = fireLevel;
    });
    e.LoadScene(GAME_SCENE);
    ASSERT_TRUE(GameUIManager::Instance);
    damage = GameUIManager::Instance->damageShop.get();
    fire = GameUIManager::Instance->fireRateShop.get();
    ASSERT_NE(damage, nullptr);
    ASSERT_NE(fire, nullptr);
    runner.Step();
  }
  // Passes as well when no break is showing, so it can follow a tap that is expected to start
  // none.
  void FinishBreak() {
    ASSERT_TRUE(runner.RunUntil([] { return !AdsManager::IsShowingAd; }, 600));
  }
  // Counts every level-up voice recorded so far, not just those still sounding, so expected values
  // add up over a test.
  std::size_t LevelUpSounds() {
    auto* audio = e.GetSystem<engine::audio::AudioSystem>();
    return audio->recording()->VoicesOf(AudioManager::Instance->levelUpSFX->name()).size();
  }
  std::size_t DeniedSounds() {
    auto* audio = e.GetSystem<engine::audio::AudioSystem>();
    return audio->recording()->VoicesOf(AudioManager::Instance->deniedSFX->name()).size();
  }
  template <typename Shop>
  void ExpectPaidOffer(const Shop& shop, int level, int price) {
    EXPECT_EQ(shop.currentLevelText->text, std::to_string(level));
    EXPECT_EQ(shop.nextLevelText->text, std::to_string(level + 1));
    EXPECT_EQ(shop.priceText->text, std::to_string(price));
    EXPECT_EQ(shop.priceIcon->sprite, GameUIManager::Instance->GetMoneySprite());
  }
  // The levels are shown as in a paid offer; only the price text and the icon tell the two offers
  // apart.
  template <typename Shop>
  void ExpectFreeOffer(const Shop& shop, int level) {
    EXPECT_EQ(shop.currentLevelText->text, std::to_string(level));
    EXPECT_EQ(shop.nextLevelText->text, std::to_string(level + 1));
    EXPECT_EQ(shop.priceText->text, "FREE");
    EXPECT_EQ(shop.priceIcon->sprite, GameUIManager::Instance->GetAdSprite());
  }
};

TEST_F(ShopScene, AtSceneStartBothPanelsShowTheirPriceEvenWhenThePlayerIsShortAndBuyingDoesNothing) {
  Load(0, 3, 2);
  // If both sprites were the same, the icon checks could not tell a paid offer from a free one.
  ASSERT_NE(GameUIManager::Instance->GetMoneySprite(), GameUIManager::Instance->GetAdSprite());
  ExpectPaidOffer(*damage, 3, 57);
  ExpectPaidOffer(*fire, 2, 21);
  const float damageStat = Player::Self->GetDamage();
  damage->BuyClick();
  fire->BuyClick();
  EXPECT_EQ(PlayerSave::GetDamageLevel(), 3);
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 2);
  EXPECT_EQ(PlayerSave::GetMoney(), 0);
  EXPECT_EQ(Player::Self->GetDamage(), damageStat);
  EXPECT_EQ(LevelUpSounds(), 0u);
  ExpectPaidOffer(*damage, 3, 57);
}

// A tap that cannot be paid for says so: the button shakes and comes back to its place, a dull
// sound plays, nothing is bought; the price is greyed exactly while the money is short.
TEST_F(ShopScene, AnUnaffordableTapShakesSoundsDullAndBuysNothingAndItsPriceIsGreyedWhileShort) {
  // 20 is one short of the fire rate price, so a single coin added later is enough to change that
  // panel alone.
  Load(20, 3, 2);  // damage costs 57, fire rate 21
  const glm::vec4 grey = UpgradeShop::SHORT_PRICE_COLOR, normal = UpgradeShop::PRICE_COLOR;
  // Guards the colour checks below, which would prove nothing if both colours were equal.
  ASSERT_NE(grey, normal);
  EXPECT_EQ(damage->priceText->color, grey);
  EXPECT_EQ(damage->priceIcon->color, grey);
  EXPECT_EQ(fire->priceText->color, grey);

  auto* button = damage->buyButton.get();
  ASSERT_NE(button, nullptr);
  auto& rect = *button->GetComponent<engine::ui::RectTransform>();
  const glm::vec2 home = rect.anchoredPosition();
  damage->BuyClick();
  EXPECT_EQ(PlayerSave::GetDamageLevel(), 3);
  EXPECT_EQ(PlayerSave::GetMoney(), 20);
  EXPECT_EQ(DeniedSounds(), 1u);
  EXPECT_EQ(LevelUpSounds(), 0u);
  float widest = 0;
  // Samples the shake frame by frame and keeps the largest sideways offset. Frames may miss the
  // exact peak, so half the amplitude is enough; the height must not change at all.
  for (int i = 0; i < 15; ++i) {
    runner.Step();
    widest = std::max(widest, std::abs(rect.anchoredPosition().x - home.x));
    EXPECT_EQ(rect.anchoredPosition().y, home.y);
  }
  EXPECT_GT(widest, UIShake::AMPLITUDE * 0.5f);
  // Together with the 15 frames above this is longer than a whole shake, so the button must be
  // exactly back.
  runner.RunSeconds(UIShake::DURATION);
  EXPECT_EQ(rect.anchoredPosition(), home);
  // Two taps in a row shake from the same place, never from a point the first one left it at.
  damage->BuyClick();
  runner.RunFrames(3);
  damage->BuyClick();
  runner.RunSeconds(UIShake::DURATION + 0.1);
  EXPECT_EQ(rect.anchoredPosition(), home);
  // One denied sound from the first tap and one from each of the two quick ones: a tap during a
  // shake still sounds.
  EXPECT_EQ(DeniedSounds(), 3u);

  // Money that arrives outside the shops (the offline earnings on the menu) lifts the grey.
  InventoryManager::Instance->AddMoney(1);
  // The colour is refreshed by a frame update, not by a purchase. 20 + 1 = 21 equals the price,
  // and exactly enough counts as affordable.
  runner.Step();
  EXPECT_EQ(fire->priceText->color, normal);
  EXPECT_EQ(fire->priceIcon->color, normal);
  EXPECT_EQ(damage->priceText->color, grey);
  fire->BuyClick();
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 3);
  EXPECT_EQ(DeniedSounds(), 3u);
  // Now short of both, the panels offer for an advertisement: that offer is open to take, not grey.
  ExpectFreeOffer(*damage, 3);
  EXPECT_EQ(damage->priceText->color, normal);
  EXPECT_EQ(fire->priceText->color, normal);
}

TEST_F(ShopScene, BuyingWithExactlyEnoughMoneyRaisesTheLevelAndSwitchesBothPanelsToTheFreeOffer) {
  Load(57, 3, 2);
  damage->BuyClick();
  EXPECT_EQ(PlayerSave::GetMoney(), 0);
  EXPECT_EQ(PlayerSave::GetDamageLevel(), 4);
  EXPECT_FLOAT_EQ(Player::Self->GetDamage(), 4 + 0.35f * 4);  // the stat follows the new level
  EXPECT_EQ(LevelUpSounds(), 1u);
  ExpectFreeOffer(*damage, 4);
  // The fire rate panel was not tapped, yet it changes too: a purchase in one shop refreshes both.
  ExpectFreeOffer(*fire, 2);
}

TEST_F(ShopScene, EachPanelGivesOneFreeLevelPerAttemptAndOnlyAfterTheBreak) {
  Load(57, 3, 2);
  damage->BuyClick();  // leaves 0 money: both panels now offer for an advertisement
  fire->BuyClick();
  EXPECT_TRUE(AdsManager::IsShowingAd);
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 2);  // nothing before the break is over
  // A second tap during the break must not earn a second level: the level goes from 2 to 3, not 4.
  fire->BuyClick();
  FinishBreak();
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 3);
  EXPECT_FLOAT_EQ(Player::Self->GetFireRate(), 1.25f + 0.025f * 3);
  ExpectPaidOffer(*fire, 3, 29);  // its free level is spent; the player is still short
  // With no money and the free level spent, the tap starts no break.
  fire->BuyClick();
  EXPECT_FALSE(AdsManager::IsShowingAd);
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 3);

  ExpectFreeOffer(*damage, 4);  // the other panel keeps its own
  damage->BuyClick();
  FinishBreak();
  // The second tap finds the free level already used, so two taps raise damage only from 4 to 5.
  damage->BuyClick();
  FinishBreak();
  EXPECT_EQ(PlayerSave::GetDamageLevel(), 5);
  EXPECT_EQ(PlayerSave::GetMoney(), 0);
  EXPECT_EQ(LevelUpSounds(), 3u);
  ExpectPaidOffer(*damage, 5, 82);

  // A new attempt offers it again once a purchase leaves the player short.
  PlayerSave::AddMoney(29);
  GameManager::Instance->RetryButton();
  // 29 is exactly the fire rate price at level 3, so the paid tap below leaves 0 and brings the
  // free offer back. `fire` is fetched again after the retry; `damage` still holds the earlier
  // pointer and must not be used from here on.
  runner.Step();
  fire = GameUIManager::Instance->fireRateShop.get();
  fire->BuyClick();
  ExpectFreeOffer(*fire, 4);
  fire->BuyClick();
  FinishBreak();
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 5);
}

TEST_F(ShopScene, AnAffordableNextLevelKeepsThePaidOfferAfterAPurchase) {
  // 87 - 32 leaves 55, which covers the next damage price of 45 and the fire rate price of 14, so
  // neither panel turns to the free offer.
  Load(32 + 45 + 10, 1, 1);
  // The panel's buy button, pressed through the event system.
  auto* buy = GameUIManager::Instance->mainMenuWindow->FindChild("DamageShop/Buy");
  const glm::vec2 point = buy->GetComponent<engine::ui::RectTransform>()->screenRect().center();
  // Press and release at the same point make one click, which also checks that the button is wired
  // to the shop.
  e.GetSystem<engine::ui::EventSystem>()->PointerDown(point);
  e.GetSystem<engine::ui::EventSystem>()->PointerUp(point);
  EXPECT_EQ(PlayerSave::GetDamageLevel(), 2);
  EXPECT_EQ(PlayerSave::GetMoney(), 55);
  ExpectPaidOffer(*damage, 2, 45);
  ExpectPaidOffer(*fire, 1, 14);
}

TEST_F(ShopScene, FireRateStopsAtLevel500WhileDamageHasNoLimit) {
  // Money is plentiful so that only the level limit can stop the fire rate purchase.
  Load(100000, 600, 500);
  EXPECT_FALSE(fire->descriptionBox->activeSelf());
  EXPECT_TRUE(fire->maxLevelBox->activeSelf());
  EXPECT_FALSE(fire->priceBox->activeSelf());
  fire->BuyClick();
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 500);
  EXPECT_EQ(PlayerSave::GetMoney(), 100000);
  ExpectPaidOffer(*damage, 600, DamageShop::PriceFor(600));
  damage->BuyClick();
  EXPECT_EQ(PlayerSave::GetDamageLevel(), 601);
  EXPECT_EQ(PlayerSave::GetMoney(), 100000 - 7520);  // 12.5 × 600 + 20
  EXPECT_TRUE(fire->maxLevelBox->activeSelf());     // the refresh keeps the notice
}

TEST_F(ShopScene, TheLastFireRatePurchaseTurnsThePanelIntoTheMaximumNotice) {
  // 3749 is exactly the price at level 499, the last one that can be bought, so this purchase
  // reaches the limit and empties the purse together.
  Load(3749, 1, 499);
  EXPECT_TRUE(fire->priceBox->activeSelf());
  EXPECT_FALSE(fire->maxLevelBox->activeSelf());
  ExpectPaidOffer(*fire, 499, 3749);
  fire->BuyClick();
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 500);
  EXPECT_EQ(PlayerSave::GetMoney(), 0);
  EXPECT_TRUE(fire->maxLevelBox->activeSelf());
  EXPECT_FALSE(fire->descriptionBox->activeSelf());
  EXPECT_FALSE(fire->priceBox->activeSelf());
  EXPECT_EQ(fire->currentLevelText->text, "499");  // the texts keep their last values
  fire->BuyClick();
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 500);
}

TEST_F(ShopScene, InRussianThePriceUsesTheRussianFontAndTheTranslatedFreeText) {
  // Must be set before `Load`, since the language is picked up while the scene loads; the
  // assertion below confirms that index 10 selects Russian.
  e.GetSystem<engine::platform::Settings>()->SetInt(TranslationManager::LANG_INDEX_KEY, 10);
  Load(14, 1, 1);
  ASSERT_TRUE(TranslationManager::IsRussian);
  ASSERT_TRUE(TranslationManager::staticRussianFont);
  EXPECT_EQ(fire->priceText->font, TranslationManager::staticRussianFont);
  EXPECT_EQ(damage->priceText->font, TranslationManager::staticRussianFont);
  // Spending all 14 leaves the damage panel short, so the other panel shows the translated free
  // text.
  fire->BuyClick();
  EXPECT_EQ(damage->priceText->text, TranslationManager::GetDefaultText(TranslationKey::FREEKey));
  // The check above compares with the same lookup the panel may use, so these two make sure the
  // lookup gave neither the English text nor an empty one.
  EXPECT_NE(damage->priceText->text, "FREE");
  EXPECT_FALSE(damage->priceText->text.empty());
}

}  // namespace
