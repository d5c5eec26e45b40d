/*
 * Shows a text at full alpha, then leaves the waiting and fading to a routine that each SetText
 * replaces.
 */
#include "game/ui/text_disappear.h"

#include <algorithm>

#include "game/core/singleton.h"

void TextDisappear::SetText(const std::string& txt, float _timeToDisappear, float _disappearSpeed) {
  StopRoutine(fade_);
  auto& t = Require(text, "text", "TextDisappear.SetText");
  t.text = txt;
  t.color.a = 1.0f;
  timeToDisappear = _timeToDisappear;
  disappearSpeed = _disappearSpeed;
  fade_ = StartRoutine(Fade());
}

void TextDisappear::SetText(std::string& txt, float _timeToDisappear, float _disappearSpeed) {
  // The cast selects the const overload; without it this function would call itself endlessly.
  SetText(static_cast<const std::string&>(txt), _timeToDisappear, _disappearSpeed);
}

engine::Routine TextDisappear::Fade() {
  co_await engine::WaitForSeconds(timeToDisappear);
  while (true) {
    co_await engine::WaitForEndOfFrame();
    auto& t = Require(text, "text", "TextDisappear");
    float alpha = t.color.a;
    // With speed 2 and a 0.1 s frame the share is 0.2, so alpha goes 1, 0.8, 0.64. A share clamped
    // to 1 lands on zero.
    alpha = alpha + (0.0f - alpha) * std::clamp(disappearSpeed * time().deltaTime(), 0.0f, 1.0f);
    if (alpha <= 0.0f) {
      t.color.a = 0.0f;
      co_return;
    }
    t.color.a = alpha;
  }
}
