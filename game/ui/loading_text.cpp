/*
 * Adds dots to a loading label on a timer, until SetErrorText disables the component.
 */
#include "game/ui/loading_text.h"

#include "game/core/singleton.h"

engine::ui::Text& LoadingText::Label(const char* caller) const { return Require(text, "text", caller); }

void LoadingText::Start() { Label("LoadingText").text = loadingTexts + "."; }

void LoadingText::SetLoadingText(const std::string& pNewText) {
  loadingTexts = pNewText;
  Label("LoadingText.SetLoadingText").text = loadingTexts;
  timeCounter = 0.0f;
  index = 0;
}

void LoadingText::SetErrorText(const std::string& pError) {
  SetEnabled(false);
  Label("LoadingText.SetErrorText").text = pError;
}

void LoadingText::Update() {
  timeCounter += time().deltaTime() * loadingSpeed;
  if (timeCounter < timeBetweenTexts) return;
  timeCounter = 0.0f;
  auto& label = Label("LoadingText");
  index += 1;
  // Start leaves one dot; two steps make it two, then three. The third step wraps to the bare
  // label, and the append below gives it one dot again.
  if (index >= 3) {
    index = 0;
    label.text = loadingTexts;
  }
  label.text += ".";
}
