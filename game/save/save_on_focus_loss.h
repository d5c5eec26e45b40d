#pragma once
#include "engine/core/component.h"
#include "game/save/player_save.h"

// Writes the save when the application loses focus (the home button, a hidden web page): the
// process may be ended after that without another word.
class SaveOnFocusLoss : public engine::Component {
 protected:
  void OnApplicationFocus(bool hasFocus) override {
    if (!hasFocus) PlayerSave::SaveOnQuit();
  }
};
