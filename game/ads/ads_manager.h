#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/ads/ad_provider.h"

class StandInBreak;

// Every advertising request goes through here. A plugged-in provider shows real advertisements;
// without one a reward costs a stand-in break of the game's own, and an interstitial, which has
// nothing to earn, continues at once.
class AdsManager : public engine::Component {
 public:
  static engine::Ref<AdsManager> Instance;
  static bool IsShowingAd;
  // Set by a page or a portal; it outlives the scene, as the service behind it does.
  static std::shared_ptr<AdProvider> Provider;

  engine::Event<> onRewardEvent;
  engine::Event<> onInterstitialEvent;
  std::string appKey;  // the advertising service's key; set on the scene object, not read

  // `pRewardEvent` runs once, when the advertisement or the break is over; a request while one
  // has the screen is dropped.
  void ShowRewardedAd(const std::function<void()>& pRewardEvent);
  void ShowInterstitialAd(const std::function<void()>& pOnAdWatched);
  void ShowBannerAd() {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  StandInBreak& Break();
};
