#pragma once
#include <string>

#include "engine/core/animatable.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The win window's money reward: a plain amount for free, or the amount times the multiplier
// under the sweeping needle for watching an advertisement. Both claims end in a scene reload.
// The needle is the object's own animation; its events call Mulx1, Mulx2 and Mulx5.
class RewardBar : public engine::Component, public engine::EventReceiver {
 public:
  static constexpr float WAIT_BEFORE_NEXT_LEVEL = 1.5f;
  static constexpr float FREE_CLAIM_DELAY = 0.5f;
  static constexpr float BASE_REWARD = 3.5f;
  static constexpr float REWARD_MUL = 1.25f;

  engine::Ref<engine::ui::Text> rewardText;
  // The money icon of the amount, kept beside it as the amount changes; none is fine.
  engine::Ref<engine::ui::Image> rewardIcon;
  static constexpr float ICON_GAP = 12.0f;
  int minRewardAmount = 0, maxRewardAmount = 0;  // set on the object; not read
  int currRewardAmount = 0;
  int currMul = 1;
  // A claim has been made; the reload is on its way and further presses pay nothing.
  bool claimed = false;

  void Mulx1() { SetMul(1); }
  void Mulx2() { SetMul(2); }
  void Mulx5() { SetMul(5); }
  void ClaimButtonAd();
  void ClaimButtonFree();
  void Complete();

  bool ReceiveEvent(const std::string& name) override;
  // The base reward at a saved level.
  static int RewardFor(int pLevel);

 protected:
  void Start() override;

 private:
  void SetMul(int pMul);
  void StopNeedle(const char* caller);
  void PlaceRewardIcon();
  bool centreKnown_ = false;
  glm::vec2 rewardCentre_{0.0f};
};
