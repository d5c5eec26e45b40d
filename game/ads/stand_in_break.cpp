#include "game/ads/stand_in_break.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/ads/ads_manager.h"
#include "game/localisation/translation_manager.h"

engine::Ref<StandInBreak> StandInBreak::Instance;

namespace {

std::string WithNumber(std::string text, int number) {
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(number));
  return text;
}

void Fill(engine::ui::Text* text, const std::string& value) {
  if (!text) return;
  text->text = value;
  if (TranslationManager::IsRussian) text->font = TranslationManager::staticRussianFont;
}

}  // namespace

void StandInBreak::Awake() { Instance = this; }

void StandInBreak::OnDestroy() {
  // A scene that goes mid-break takes the break with it; the reward is not paid.
  if (showing()) AdsManager::IsShowingAd = false;
}

bool StandInBreak::Begin(std::function<void()> reward) {
  if (showing() || !reward) return false;
  reward_ = std::move(reward);
  left_ = SECONDS;
  // The frame of the press has already passed; the break counts from the next one.
  beganInFrame_ = engine().time.frameCount;
  AdsManager::IsShowingAd = true;
  Fill(titleText.get(), TranslationManager::GetDefaultText(TranslationKey::BreakKey));
  Show(true);
  ShowTime();
  return true;
}

void StandInBreak::Update() {
  if (!showing() || engine().time.frameCount == beganInFrame_) return;
  // Real time: a paused game still ends its break.
  left_ -= time().unscaledDeltaTime;
  if (left_ <= 0.0f) {
    End();
    return;
  }
  ShowTime();
}

void StandInBreak::ShowTime() {
  const int whole = static_cast<int>(std::ceil(left_));
  Fill(countdownText.get(), WithNumber(TranslationManager::GetDefaultText(TranslationKey::RewardInKey), whole));
  if (progressFill) progressFill->SetFillAmount(1.0f - left_ / SECONDS);
}

void StandInBreak::End() {
  auto reward = std::move(reward_);
  reward_ = nullptr;
  left_ = 0.0f;
  AdsManager::IsShowingAd = false;
  Show(false);
  reward();
}

void StandInBreak::Show(bool shown) {
  if (panel) panel->SetActive(shown);
}
