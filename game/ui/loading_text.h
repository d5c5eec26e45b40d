#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// A loading label whose dots cycle one, two, three while the component is enabled.
class LoadingText : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  std::string loadingTexts;  // the label without dots
  float timeBetweenTexts = 0.5f;
  float loadingSpeed = 1.0f;
  float timeCounter = 0.0f;
  int index = 0;  // dot step

  // Shows the new label without dots; the cycle starts over.
  void SetLoadingText(const std::string& pNewText);
  // Freezes the label on `pError`: no more dots.
  void SetErrorText(const std::string& pError);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::ui::Text& Label(const char* caller) const;
};
