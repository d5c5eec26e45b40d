#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// What a reward costs when no advertising service is plugged in: a short break of real time with
// a countdown, the reward paid once at its end. Without a panel (a scene with no screen) the
// break still takes its time, unseen.
class StandInBreak : public engine::Component {
 public:
  static constexpr float SECONDS = 5.0f;
  static engine::Ref<StandInBreak> Instance;

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::ui::Text> titleText, countdownText;
  engine::Ref<engine::ui::Image> progressFill;

  // Starts a break that pays `reward` at its end; false, and nothing paid, while one stands.
  bool Begin(std::function<void()> reward);
  bool showing() const { return static_cast<bool>(reward_); }
  float secondsLeft() const { return left_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show(bool shown);
  void ShowTime();
  void End();

  std::function<void()> reward_;
  float left_ = 0.0f;
  std::uint64_t beganInFrame_ = 0;
};
