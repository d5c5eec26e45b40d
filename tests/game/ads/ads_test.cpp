#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/ads/ads_manager.h"
#include "game/ads/portal_adapters.h"

TEST(Ads, RequestsCompleteAtOnceAndListenersGoWithTheFacade) {
  engine::Engine e;
  AdsManager::IsShowingAd = true;
  auto& ads = e.CreateObject("Ads").AddComponent<AdsManager>();
  EXPECT_EQ(AdsManager::Instance.get(), &ads);
  EXPECT_FALSE(AdsManager::IsShowingAd);

  int rewards = 0, watched = 0;
  ads.ShowRewardedAd([&] { ++rewards; });
  ads.ShowInterstitialAd([&] { ++watched; });
  ads.ShowInterstitialAd(nullptr);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(watched, 1);

  ads.onRewardEvent.AddListener([] {});
  ads.onInterstitialEvent.AddListener([] {});
  engine::Destroy(&ads.gameObject());
  EXPECT_EQ(ads.onRewardEvent.listenerCount(), 1);
  e.Step(0.02f);
  EXPECT_FALSE(AdsManager::Instance);
}

TEST(Ads, PortalAdaptersThatLeaveDoSoAtCreation) {
  engine::Engine e;
  engine::Ref<engine::GameObject> gd(&e.CreateObject("gd")), gm(&e.CreateObject("gm")), crazy(&e.CreateObject("c"));
  gd->AddComponent<GameDistribution>();
  gm->AddComponent<GameMonetize>();
  crazy->AddComponent<CrazyAdPreview>();
  e.Step(0.02f);
  EXPECT_FALSE(gd);
  EXPECT_FALSE(gm);
  EXPECT_TRUE(crazy);
}
