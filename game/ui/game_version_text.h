#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// A version label that can be switched on and off from anywhere.
class GameVersionText : public engine::Component {
 public:
  static engine::Ref<engine::ui::Text> vText;
  unsigned char otherSize = 0;  // kept with the label's settings; not read

  static void SetActive(bool pActive) {
    if (engine::ui::Text* t = vText.get()) t->SetEnabled(pActive);
  }
};
