#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/input/game_input_actions.h"

class SwitchUI;

// The pause panel and the settings it shares with the main menu. During a run the pause button,
// Escape (a phone's back key) or a loss of focus open it: the game stands still (no scaled time,
// no per-frame work) until the player resumes or restarts. From the menu the same panel opens as
// settings only, and the game goes on behind it.
class PauseMenu : public engine::Component {
 public:
  enum class Mode { Closed, Paused, Settings };
  static engine::Ref<PauseMenu> Instance;

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> pausedTitle, settingsTitle;
  // Resume and Restart level: shown when paused.
  engine::Ref<engine::GameObject> pauseButtons;
  // Shown for the settings from the menu, where there is nothing to resume.
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<engine::GameObject> confirmBox;
  // Absent where no feedback endpoint is set.
  engine::Ref<engine::GameObject> feedbackForm;
  engine::Ref<SwitchUI> musicSwitch, soundSwitch, vibrationSwitch;
  // The switches and the feedback button, raised by SETTINGS_RAISE where no pause buttons stand.
  engine::Ref<engine::ui::RectTransform> settingsBlock;
  static constexpr float SETTINGS_RAISE = 300.0f;

  // Whether a standing pause holds the game: focus coming back must not start it again.
  static bool Holds() { return Instance && Instance->mode_ == Mode::Paused; }
  // A run is under way: the pause box is up and no end-of-run window covers it.
  static bool RunStands();

  Mode mode() const { return mode_; }
  void PauseButton();
  void OpenSettings();
  void Resume();
  void AskRestart();
  void CancelRestart();
  void ConfirmRestart();
  // Escape: opens the pause during a run, else closes the innermost thing open.
  void Back();
  void OpenFeedback();
  void CloseFeedback();
  void ToggleMusic();
  void ToggleSound();
  void ToggleVibration();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;

 private:
  void ShowPanelControls(bool shown);
  void Show(Mode mode);
  void RefreshSwitches();
  void Freeze();
  void Thaw();

  Mode mode_ = Mode::Closed;
  float heldTimeScale_ = 1.0f;
  std::unique_ptr<GameInputActions> action_;
  int listener_ = 0;
};
