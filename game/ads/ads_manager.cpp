#include "game/ads/ads_manager.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ads/stand_in_break.h"

engine::Ref<AdsManager> AdsManager::Instance;
bool AdsManager::IsShowingAd = false;
std::shared_ptr<AdProvider> AdsManager::Provider;

namespace {

// A provider's answer may come after the scene that asked has gone, or (a faulty one) twice.
std::function<void()> OnceWhileAlive(engine::Ref<AdsManager> asker, std::shared_ptr<bool> answered,
                                     std::function<void(AdsManager&)> action) {
  // The done and failed callbacks of one rewarded request share the flag, so whichever comes first
  // silences the other.
  return [asker, answered, action] {
    if (*answered || !asker) return;
    *answered = true;
    // Cleared before the action, because a failed advertisement's action begins a break that sets
    // the flag again; clearing afterwards would undo that.
    AdsManager::IsShowingAd = false;
    action(*asker);
  };
}

}  // namespace

void AdsManager::Awake() {
  Instance = this;
  // An answer arriving after its manager has gone leaves this static untouched, so a new manager
  // starts it afresh.
  IsShowingAd = false;
}

void AdsManager::OnDestroy() {
  onRewardEvent.RemoveAllListeners();
  onInterstitialEvent.RemoveAllListeners();
}

StandInBreak& AdsManager::Break() {
  if (StandInBreak::Instance) return *StandInBreak::Instance;
  return gameObject().AddComponent<StandInBreak>();
}

void AdsManager::ShowRewardedAd(const std::function<void()>& pRewardEvent) {
  if (!pRewardEvent) return;
  if (IsShowingAd) {
    engine::Log::Warning("AdsManager.ShowRewardedAd: an advertisement already has the screen; the request is dropped");
    return;
  }
  if (!Provider) {
    Break().Begin(pRewardEvent);
    return;
  }
  IsShowingAd = true;
  auto answered = std::make_shared<bool>(false);
  const engine::Ref<AdsManager> self(this);
  // A failed advertisement still leaves the way to the reward open: the break takes its place.
  Provider->ShowRewarded(
      OnceWhileAlive(self, answered, [pRewardEvent](AdsManager&) { pRewardEvent(); }),
      OnceWhileAlive(self, answered, [pRewardEvent](AdsManager& ads) { ads.Break().Begin(pRewardEvent); }));
}

void AdsManager::ShowInterstitialAd(const std::function<void()>& pOnAdWatched) {
  // Unlike a rewarded request, this one is not dropped while the screen is taken: the caller
  // continues at once.
  if (!Provider || IsShowingAd) {
    if (pOnAdWatched) pOnAdWatched();
    return;
  }
  IsShowingAd = true;
  Provider->ShowInterstitial(
      OnceWhileAlive(engine::Ref<AdsManager>(this), std::make_shared<bool>(false), [pOnAdWatched](AdsManager&) {
        if (pOnAdWatched) pOnAdWatched();
      }));
}
