#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

// Every advertising request goes through here. No advertisement is shown: rewards are granted
// and interstitials continue at once, so a real service can later sit behind the same calls.
class AdsManager : public engine::Component {
 public:
  static engine::Ref<AdsManager> Instance;
  static bool IsShowingAd;

  engine::Event<> onRewardEvent;
  engine::Event<> onInterstitialEvent;
  std::string appKey;  // the advertising service's key; set on the scene object, not read

  void ShowRewardedAd(const std::function<void()>& pRewardEvent);
  void ShowInterstitialAd(const std::function<void()>& pOnAdWatched);
  void ShowBannerAd() {}

 protected:
  void Awake() override;
  void OnDestroy() override;
};
