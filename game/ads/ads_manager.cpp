#include "game/ads/ads_manager.h"

engine::Ref<AdsManager> AdsManager::Instance;
bool AdsManager::IsShowingAd = false;

void AdsManager::Awake() {
  Instance = this;
  IsShowingAd = false;
}

void AdsManager::OnDestroy() {
  onRewardEvent.RemoveAllListeners();
  onInterstitialEvent.RemoveAllListeners();
}

void AdsManager::ShowRewardedAd(const std::function<void()>& pRewardEvent) {
  if (pRewardEvent) pRewardEvent();
}

void AdsManager::ShowInterstitialAd(const std::function<void()>& pOnAdWatched) {
  if (pOnAdWatched) pOnAdWatched();
}
