/*
 * Follows advertisement requests from the call to the payout, both in a bare engine and in the
 * loaded game scene. A rewarded request goes to the plugged-in provider if there is one; without
 * one, or when the provider reports failure, a timed break runs and pays at its end. HeldProvider
 * keeps the callbacks so that a test decides when the service answers, and BreakScene loads the
 * scene, reads the break's panel and presses menu buttons.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/ads/portal_adapters.h"
#include "game/ads/stand_in_break.h"
#include "game/flow/game_manager.h"
#include "game/localisation/translation_manager.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

TEST(Ads, WithoutAScreenARewardStillWaitsOutTheBreakAndListenersGoWithTheFacade) {
  engine::Engine e;
  engine::HeadlessRunner run(e);
  // The flag is static and can outlast a scene; a value left true is cleared when a new facade is
  // created.
  AdsManager::IsShowingAd = true;
  auto& ads = e.CreateObject("Ads").AddComponent<AdsManager>();
  EXPECT_EQ(AdsManager::Instance.get(), &ads);
  EXPECT_FALSE(AdsManager::IsShowingAd);

  int rewards = 0, watched = 0;
  ads.ShowRewardedAd([&] { ++rewards; });
  ads.ShowInterstitialAd([&] { ++watched; });  // nothing to earn: it continues at once
  // A null callback is accepted, and the break in progress keeps IsShowingAd true.
  ads.ShowInterstitialAd(nullptr);
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(AdsManager::IsShowingAd);
  // The two runs bracket the end of the break: 0.1 s before it nothing is paid, 0.1 s after it the
  // reward is there.
  run.RunSeconds(StandInBreak::SECONDS - 0.1);
  EXPECT_EQ(rewards, 0);
  run.RunSeconds(0.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(AdsManager::IsShowingAd);

  ads.onRewardEvent.AddListener([] {});
  ads.onInterstitialEvent.AddListener([] {});
  // Destruction waits for the next step, so ads may still be read here and its listeners are still
  // attached. After the step, Instance is empty.
  engine::Destroy(&ads.gameObject());
  EXPECT_EQ(ads.onRewardEvent.listenerCount(), 1);
  e.Step(0.02f);
  EXPECT_FALSE(AdsManager::Instance);
}

TEST(Ads, PortalAdaptersThatLeaveDoSoAtCreation) {
  engine::Engine e;
  // A Ref turns false once its object is destroyed, so it can be tested after the step, where a
  // plain pointer would dangle.
  engine::Ref<engine::GameObject> gd(&e.CreateObject("gd")), gm(&e.CreateObject("gm")), crazy(&e.CreateObject("c"));
  gd->AddComponent<GameDistribution>();
  gm->AddComponent<GameMonetize>();
  crazy->AddComponent<CrazyAdPreview>();
  e.Step(0.02f);
  EXPECT_FALSE(gd);
  EXPECT_FALSE(gm);
  EXPECT_TRUE(crazy);
}

// A service that answers when the test says so.
struct HeldProvider : AdProvider {
  int rewardedAsks = 0, interstitialAsks = 0;
  // Callbacks of the latest request. An interstitial request replaces only done, so failed may
  // still belong to an earlier rewarded one.
  std::function<void()> done, failed;
  void ShowRewarded(std::function<void()> onDone, std::function<void()> onFailed) override {
    ++rewardedAsks;
    done = std::move(onDone);
    failed = std::move(onFailed);
  }
  void ShowInterstitial(std::function<void()> onDone) override {
    ++interstitialAsks;
    done = std::move(onDone);
  }
};

struct BreakScene : scenetest::GameSceneTest {
  void Load(GameLanguagesType language = GameLanguagesType::English) {
    // Stored before the scene loads, so that the scene comes up in this language.
    e.GetSystem<engine::platform::Settings>()->SetInt(TranslationManager::LANG_INDEX_KEY, static_cast<int>(language));
    e.LoadScene(GAME_SCENE);
    // A failed assertion returns from Load only; the calling test goes on.
    ASSERT_TRUE(AdsManager::Instance);
    ASSERT_TRUE(StandInBreak::Instance);
    runner.Step();
  }
  // Provider and the translation state are static and would carry over into the next test.
  void TearDown() override {
    AdsManager::Provider.reset();
    TranslationManager::ResetForTests();
  }
  StandInBreak& Break() { return *StandInBreak::Instance; }
  bool PanelShown() { return Break().panel->activeInHierarchy(); }
  std::string Countdown() { return Break().countdownText->text; }
  // Sends the press through the event system at the target's centre instead of calling the button,
  // so whatever covers that point receives it. The path starts at the main menu window and must
  // exist, as the result is used unchecked.
  void Press(const char* path) {
    auto* target = GameUIManager::Instance->mainMenuWindow->FindChild(path);
    const glm::vec2 at = target->GetComponent<engine::ui::RectTransform>()->screenRect().center();
    e.GetSystem<engine::ui::EventSystem>()->PointerDown(at);
    e.GetSystem<engine::ui::EventSystem>()->PointerUp(at);
  }
};

TEST_F(BreakScene, WithoutAProviderARewardCostsABreakThatCountsDownInRealTimeAndPaysOnceAtItsEnd) {
  Load();
  EXPECT_FALSE(PanelShown());
  int rewards = 0;
  e.time.timeScale = 0;  // a paused game still ends its break
  AdsManager::Instance->ShowRewardedAd([&] { ++rewards; });
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(AdsManager::IsShowingAd);
  EXPECT_EQ(Countdown(), "Your reward in 5");
  // The countdown rounds up. After 1.05 s of a 5 s break, 3.95 s remain and it shows 4; at 4.85 s,
  // 0.15 s remain and it shows 1.
  runner.RunSeconds(1.05);
  EXPECT_EQ(Countdown(), "Your reward in 4");
  AdsManager::Instance->ShowRewardedAd([&] { rewards += 100; });  // dropped: the break has the screen
  runner.RunSeconds(3.8);
  EXPECT_EQ(Countdown(), "Your reward in 1");
  EXPECT_GT(Break().progressFill->fillAmount(), 0.9f);
  EXPECT_EQ(rewards, 0);
  runner.RunSeconds(0.3);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(AdsManager::IsShowingAd);
  // A further full break length shows that neither the finished break nor the dropped request pays
  // later.
  runner.RunSeconds(StandInBreak::SECONDS + 1);
  EXPECT_EQ(rewards, 1);
}

TEST_F(BreakScene, TheBreakTakesThePressesMeantForTheMenuUnderIt) {
  Load();
  AdsManager::Instance->ShowRewardedAd([] {});
  Press("PlayBox/Play");
  runner.Step();
  EXPECT_TRUE(GameUIManager::Instance->mainMenuWindow->activeSelf());
  runner.RunSeconds(StandInBreak::SECONDS + 0.1);
  Press("PlayBox/Play");  // the same press, with the break gone, reaches the button
  runner.Step();
  EXPECT_FALSE(GameUIManager::Instance->mainMenuWindow->activeSelf());
}

TEST_F(BreakScene, APluggedInProviderIsAskedInsteadAndAFailedAdvertisementFallsBackToTheBreak) {
  auto provider = std::make_shared<HeldProvider>();
  // The test keeps its own shared pointer, through which it answers later.
  AdsManager::Provider = provider;
  Load();
  int rewards = 0, watched = 0;
  AdsManager::Instance->ShowRewardedAd([&] { ++rewards; });
  EXPECT_EQ(provider->rewardedAsks, 1);
  EXPECT_TRUE(AdsManager::IsShowingAd);
  // A silent provider is not replaced by the break: waiting longer than one shows no panel and
  // pays nothing.
  runner.RunSeconds(StandInBreak::SECONDS + 1);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(rewards, 0);
  provider->done();
  provider->done();  // a faulty service answering twice pays once
  // A failure reported after success must not open the break, as its end would pay a second time.
  provider->failed();
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(AdsManager::IsShowingAd);
  EXPECT_FALSE(PanelShown());

  AdsManager::Instance->ShowInterstitialAd([&] { ++watched; });
  EXPECT_EQ(provider->interstitialAsks, 1);
  EXPECT_EQ(watched, 0);
  provider->done();
  EXPECT_EQ(watched, 1);

  AdsManager::Instance->ShowRewardedAd([&] { ++rewards; });
  // The failed request still earns its reward, but through the break: rewards goes from 1 to 2.
  provider->failed();
  EXPECT_TRUE(PanelShown());
  runner.RunSeconds(StandInBreak::SECONDS + 0.1);
  EXPECT_EQ(rewards, 2);

  // An answer after the scene that asked has gone reaches nothing of it.
  AdsManager::Instance->ShowRewardedAd([&] { ++rewards; });
  // The provider outlives the reload and still holds the callbacks of the old scene's request, so
  // done can be called with the requester gone.
  GameManager::Instance->ReloadScene();
  runner.Step();
  // The request was never answered, so without this reset the flag would stay true in the new
  // scene.
  EXPECT_FALSE(AdsManager::IsShowingAd);
  provider->done();
  EXPECT_EQ(rewards, 2);
}

TEST_F(BreakScene, TheBreakSpeaksTheChosenLanguage) {
  struct Case {
    GameLanguagesType language;
    const char *title, *countdown;
  };
  for (const Case c : {Case{GameLanguagesType::English, "Short break", "Your reward in 5"},
                       Case{GameLanguagesType::Russian, "Перерыв", "Награда через 5"}}) {
    SCOPED_TRACE(c.title);
    Load(c.language);
    AdsManager::Instance->ShowRewardedAd([] {});
    EXPECT_EQ(Break().titleText->text, c.title);
    EXPECT_EQ(Countdown(), c.countdown);
    if (c.language == GameLanguagesType::Russian) {
      // Checked first because two null fonts would compare equal below.
      ASSERT_TRUE(TranslationManager::staticRussianFont);
      EXPECT_EQ(Break().titleText->font, TranslationManager::staticRussianFont);
      EXPECT_EQ(Break().countdownText->font, TranslationManager::staticRussianFont);
    }
    // Ends the break, so that the next case loads its scene with none in progress.
    runner.RunSeconds(StandInBreak::SECONDS + 0.1);
  }
}

}  // namespace
