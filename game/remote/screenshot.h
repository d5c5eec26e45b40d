#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/input/game_input_actions.h"

// Saves the drawn screen as a PNG file each time the "Screenshot" action fires.
class Screenshot : public engine::Component {
 public:
  // The stored setting that names the folder; without it, a folder in the data folder.
  static constexpr const char* FOLDER_SETTING = "ScreenshotFolder";
  static constexpr const char* DEFAULT_FOLDER_NAME = "Screenshots";
  static constexpr int MIN_NUMBER = 100;
  static constexpr int MAX_NUMBER = 100000;
  static inline const std::string SAVED_LINE = "Screenshot saved to: ";

  // Absolute folder without a trailing separator; read from the settings when the object is
  // created unless already set.
  std::string path;
  std::unique_ptr<GameInputActions> action;

  // A new name at every call: "/Screenshot_" + a number from MIN_NUMBER to MAX_NUMBER + ".png".
  std::string FileName();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string DefaultFolder() const;
  void ChooseFolder();
  engine::Routine TakeScreenshot();
  int listener_ = 0;
};
