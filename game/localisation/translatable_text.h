#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/ui/font.h"
#include "game/localisation/translation_types.h"

// Put beside a text component: shows the chosen language's text for `key`.
class TranslatableText : public engine::Component {
 public:
  TranslationKey key = TranslationKey::ClaimKey;
  // Fill itself when started; otherwise it waits for the translation manager's list or another caller.
  bool autoStart = false;

  // The object's text component, if any, takes `russianFont`.
  void SetFont(std::shared_ptr<engine::ui::Font> russianFont);
  // The object's text component shows the text of `key`; a missing text component stops the call.
  void SetTranslation();

 protected:
  void Start() override;
};
