/*
 * Runs one panel in two guises, pause and settings, with mode_ recording which is open. Show
 * enters a mode and Resume leaves it; only the pause stops time, through Freeze and Thaw, which
 * must stay paired. Escape goes to Back, which closes the innermost thing open, while the restart
 * question and the feedback form sit on top of the open panel.
 */
#include "game/ui/pause_menu.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_settings.h"
#include "game/audio/vibration.h"
#include "game/core/game_flow.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/switch_ui.h"

engine::Ref<PauseMenu> PauseMenu::Instance;

namespace {
// A missing object counts as hidden, and SetShown skips it, so most parts of the menu are
// optional.
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void PauseMenu::Awake() {
  Instance = this;
  action_ = std::make_unique<GameInputActions>();
  action_->Enable();
  listener_ = action_->Player().Escape().performed.AddListener([this](auto&) { Back(); });
}

void PauseMenu::OnDestroy() {
  // A scene left while paused must not leave the next one without time.
  if (mode_ == Mode::Paused) engine().time.timeScale = heldTimeScale_;
  if (action_) {
    // The listener captures this object, so it is removed before the actions are disposed of.
    action_->Player().Escape().performed.RemoveListener(listener_);
    action_->Dispose();
  }
}

// Losing focus acts like the pause button, with the same conditions; regaining it does not resume
// the game.
void PauseMenu::OnApplicationFocus(bool focus) {
  if (!focus) PauseButton();
}

// GameUIManager shows retryBox when a run starts and hides it on a win. A loss leaves it visible,
// which is why the game-over window is tested as well.
bool PauseMenu::RunStands() {
  const GameUIManager* ui = GameUIManager::Instance.get();
  return ui && Shown(ui->retryBox) && !Shown(ui->gameOverWindow) && !Shown(ui->gameWinWindow);
}

void PauseMenu::PauseButton() {
  if (mode_ != Mode::Closed || !RunStands()) return;
  Freeze();
  Show(Mode::Paused);
}

void PauseMenu::OpenSettings() {
  if (mode_ != Mode::Closed) return;
  Show(Mode::Settings);
}

void PauseMenu::Resume() {
  if (mode_ == Mode::Closed) return;
  // Settings never froze time, so thawing there would write back an old scale. The test has to
  // come before mode_ is reset.
  if (mode_ == Mode::Paused) Thaw();
  mode_ = Mode::Closed;
  SetShown(confirmBox, false);
  SetShown(feedbackForm, false);
  SetShown(panel, false);
}

// The question stands in place of the panel's buttons and switches: nothing else to press beside it.
void PauseMenu::AskRestart() {
  if (mode_ != Mode::Paused) return;
  SetShown(confirmBox, true);
  ShowPanelControls(false);
}

void PauseMenu::CancelRestart() {
  SetShown(confirmBox, false);
  ShowPanelControls(true);
}

// The pause buttons come back only in pause mode, since the settings guise has none.
void PauseMenu::ShowPanelControls(bool shown) {
  SetShown(pauseButtons, shown && mode_ == Mode::Paused);
  if (settingsBlock) settingsBlock->gameObject().SetActive(shown);
}

void PauseMenu::ConfirmRestart() {
  if (mode_ != Mode::Paused) return;
  // The reload takes effect at the end of the frame; the new scene starts with time running.
  Resume();
  Require(IGameFlow::Current(), "GameManager.Instance", "PauseMenu.ConfirmRestart").RetryButton();
}

// With the restart question open, the first press returns to the panel and the second resumes the
// game.
void PauseMenu::Back() {
  if (mode_ == Mode::Closed) return PauseButton();
  if (Shown(confirmBox)) return CancelRestart();
  if (Shown(feedbackForm)) return CloseFeedback();
  Resume();
}

void PauseMenu::OpenFeedback() {
  if (!feedbackForm || mode_ == Mode::Closed) return;
  feedbackForm->SetActive(true);
  if (auto* anim = feedbackForm->GetComponent<engine::anim::Animator>()) anim->SetTrigger("Open");
}

void PauseMenu::CloseFeedback() { SetShown(feedbackForm, false); }

void PauseMenu::ToggleMusic() {
  const bool on = Require(AudioManager::Instance, "AudioManager.Instance", "PauseMenu.ToggleMusic").SetOnOffMusic();
  // The switch shows the state the toggle returned, so it follows the audio manager and not a copy
  // kept here.
  Require(musicSwitch, "musicSwitch", "PauseMenu.ToggleMusic").SetUI(on);
}

void PauseMenu::ToggleSound() {
  const bool on = Require(AudioManager::Instance, "AudioManager.Instance", "PauseMenu.ToggleSound").SetOnOffSFX();
  Require(soundSwitch, "soundSwitch", "PauseMenu.ToggleSound").SetUI(on);
}

void PauseMenu::ToggleVibration() {
  const bool on = !vibration::IsOn(engine());
  vibration::SetOn(engine(), on);
  Require(vibrationSwitch, "vibrationSwitch", "PauseMenu.ToggleVibration").SetUI(on);
}

// Resets the question, the form and the controls, so nothing left from an earlier opening shows.
// The panel is switched on last, once its contents are set, and is the one part that must exist.
void PauseMenu::Show(Mode mode) {
  mode_ = mode;
  const bool paused = mode == Mode::Paused;
  SetShown(pausedTitle, paused);
  SetShown(settingsTitle, !paused);
  SetShown(pauseButtons, paused);
  SetShown(closeButton, !paused);
  SetShown(confirmBox, false);
  SetShown(feedbackForm, false);
  if (settingsBlock) settingsBlock->gameObject().SetActive(true);
  if (settingsBlock) settingsBlock->SetAnchoredPosition({0, paused ? 0.0f : SETTINGS_RAISE});
  RefreshSwitches();
  Require(panel, "panel", "PauseMenu.Show").SetActive(true);
}

// The stored choices, not the mixer: a focus-loss mute is not the player's choice.
void PauseMenu::RefreshSwitches() {
  if (musicSwitch) musicSwitch->SetUI(AudioSettings::StoredLevel(AudioSettings::MUSIC_KEY) > AudioSettings::OFF_LEVEL);
  if (soundSwitch) soundSwitch->SetUI(AudioSettings::StoredLevel(AudioSettings::SFX_KEY) > AudioSettings::OFF_LEVEL);
  if (vibrationSwitch) vibrationSwitch->SetUI(vibration::IsOn(engine()));
}

// Keeps the current scale, so a game running at 0.5 returns to 0.5. A second call before Thaw
// would store 0 and lose it; PauseButton prevents that by acting only in Closed mode.
void PauseMenu::Freeze() {
  auto& time = engine().time;
  heldTimeScale_ = time.timeScale;
  time.timeScale = 0.0f;
  if (UpdateManager* updates = UpdateManager::Instance.get()) updates->Disable();
}

void PauseMenu::Thaw() {
  engine().time.timeScale = heldTimeScale_;
  if (UpdateManager* updates = UpdateManager::Instance.get()) updates->Enable();
}
