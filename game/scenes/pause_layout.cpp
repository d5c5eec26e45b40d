/*
 * Builds the pause button and the pause panel with its settings, restart question and feedback
 * form, all in code. The builders hand the finished parts to PauseMenu, GameUIManager and
 * FeedbackSender as pointers, through which those show, hide or change them later. Presses on the
 * menu's controls go through OnMenu, which finds the menu at the moment of the press. Windows that
 * wait for a press are built whole and then switched off. BuildPausePanel reads the screen
 * manager's audioBox, so that must be set before the call if the menu is to get its settings
 * button.
 */
#include "game/scenes/pause_layout.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/platform/settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui.h"
#include "game/localisation/translation_manager.h"
#include "game/look/sprite_content.h"
#include "game/remote/feedback_sender.h"
#include "game/scenes/screen_builder.h"
#include "game/scenes/screen_layout.h"
#include "game/widgets/alpha_group_fade_out.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/tap_button.h"
#include "game/ui/pause_menu.h"
#include "game/ui/switch_ui.h"

namespace {

constexpr glm::vec4 kShade{0.05f, 0.08f, 0.12f, 0.85f};
constexpr glm::vec4 kButtonDim{0.16f, 0.22f, 0.30f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};

// The panel's controls act on the scene's one pause menu, which may be gone by the time of a press.
void OnMenu(void (PauseMenu::*action)()) {
  // Looked up at each press and not captured when the button is built, so no button holds a
  // pointer that outlives the menu.
  if (PauseMenu* menu = PauseMenu::Instance.get()) (menu->*action)();
}

// The button starts with an empty caption, and Caption then gets the translation key for it. The
// action is a pointer to a PauseMenu method, copied into the press handler, so nothing of the
// caller's needs to stay alive.
engine::GameObject& Labelled(TranslationManager& t, engine::GameObject& parent, const std::string& name,
                             TranslationKey key, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                             void (PauseMenu::*action)()) {
  auto& button = screen::Button(parent, name, "", pos, size, color, [action] { OnMenu(action); });
  Caption(t, button, key);
  return button;
}

// A row of the settings: the name on the left, the switch on the right; the whole row is the button.
SwitchUI& SwitchRow(TranslationManager& t, engine::GameObject& parent, const std::string& name, TranslationKey key,
                    float y, void (PauseMenu::*action)()) {
  // Alpha 0 makes Button leave out the face sprite, so the row shows just its label, track and
  // knob while its whole 760 × 130 is there to be pressed.
  auto& row = screen::Button(parent, name, "", {0, y}, {760, 130}, {0, 0, 0, 0}, [action] { OnMenu(action); });
  auto& label = Translated(t, row, "Label", key, 64, {-120, 0}, {500, 110});
  // Left-aligned so that names of different lengths start at one edge. From the row's centre the
  // label spans -370 to 130 and the track 155 to 345, which leaves 25 between them and keeps both
  // inside the row's 380 on each side.
  label.alignment = engine::ui::TextAnchor::MiddleLeft;
  auto& track = screen::Picture(row, "Track", {250, 0}, {190, 90}, screen::kGreen);
  track.sprite = SpriteShelf::Of(parent.engine()).Get(sprite_content::BUTTON);
  auto& knob = screen::Picture(track.gameObject(), "Knob", {0, 0}, {80, 80}, kWhite);
  knob.sprite = SpriteShelf::Of(parent.engine()).Get(sprite_content::BUTTON);
  auto& toggle = row.AddComponent<SwitchUI>();
  toggle.track = &track;
  toggle.knob = knob.gameObject().GetComponent<engine::ui::RectTransform>();
  // Comes after the track and knob are assigned, so the switch has its parts when it takes its
  // starting state, on.
  toggle.SetUI(true);
  return toggle;
}

// A panel over the whole screen that fades in and out on its own clock, so it moves while paused.
engine::ui::RectTransform& FadingPanel(engine::GameObject& parent, const std::string& name, glm::vec4 color) {
  auto& rt = screen::Panel(parent, name, color);
  rt.gameObject().AddComponent<engine::ui::CanvasGroup>();
  auto& anim = rt.gameObject().AddComponent<engine::anim::Animator>();
  anim.LoadController("Animations/Panel");
  anim.updateMode = engine::anim::AnimatorUpdateMode::Unscaled;
  return rt;
}

// A card over the pause panel, in place of its buttons and switches.
void ConfirmBox(TranslationManager& t, engine::GameObject& panel, PauseMenu& menu) {
  auto& box = screen::Panel(panel, "RestartConfirm", {0, 0, 0, 0.45f});
  auto& card = screen::Picture(box.gameObject(), "Card", {0, 0}, {940, 520}, {0.10f, 0.14f, 0.20f, 0.97f});
  card.sprite = SpriteShelf::Of(panel.engine()).Get(sprite_content::PANEL);
  Translated(t, card.gameObject(), "Question", TranslationKey::RestartConfirmKey, 60, {0, 120});
  // The two answers span -340 to -40 and 40 to 340, so a gap of 80 keeps a thumb meant for one off
  // the other.
  Labelled(t, card.gameObject(), "Yes", TranslationKey::YesKey, {-190, -100}, {300, 160}, screen::kOrange,
           &PauseMenu::ConfirmRestart);
  Labelled(t, card.gameObject(), "No", TranslationKey::NoKey, {190, -100}, {300, 160}, kButtonDim,
           &PauseMenu::CancelRestart);
  // Hidden until asked for; the menu gets the whole box, shade included, so the question and its
  // dimmed backdrop come and go together.
  box.gameObject().SetActive(false);
  menu.confirmBox = &box.gameObject();
}

// The form field names where the settings name none: a form needs named parts.
void DefaultEntries(const engine::platform::Settings& settings, FeedbackSender& sender) {
  // Writes straight into the sender's field, but only when the key is absent. A key that is
  // present, even with an empty value, leaves the field as it was: its value is not read here.
  auto entry = [&settings](std::string& field, const std::string& key, const char* fallback) {
    if (!settings.HasKey(key)) field = fallback;
  };
  entry(sender.FEEDBACK_ENTRY, FeedbackSender::FEEDBACK_ENTRY_SETTING, "message");
  entry(sender.PLATFORM_ENTRY, FeedbackSender::PLATFORM_ENTRY_SETTING, "platform");
  entry(sender.ID_ENTRY, FeedbackSender::ID_ENTRY_SETTING, "id");
}

// The typed message goes to the endpoint; once it has arrived the form and the button that opened
// it are gone, and a thank-you takes the button's place.
void FeedbackForm(TranslationManager& t, engine::GameObject& panel, engine::GameObject& openButton,
                  engine::ui::RectTransform& thanks, PauseMenu& menu) {
  // Opaque: the settings behind would read through the form's texts.
  auto& form = FadingPanel(panel, "FeedbackForm", {0.08f, 0.11f, 0.16f, 1});
  auto& sender = form.gameObject().AddComponent<FeedbackSender>();
  if (const auto* settings = engine::platform::Settings::Of(panel.engine())) DefaultEntries(*settings, sender);
  Translated(t, form.gameObject(), "Hint", TranslationKey::FeedbackHintKey, 56, {0, 610});
  auto& fieldFace = screen::Picture(form.gameObject(), "Field", {0, 260}, {900, 460}, {0.95f, 0.95f, 0.92f, 1});
  // Picture turns presses off, but a text field has to be tapped to be typed in, so its face takes
  // them again.
  fieldFace.raycastTarget = true;
  fieldFace.sprite = SpriteShelf::Of(panel.engine()).Get(sprite_content::PANEL);
  auto& typed = screen::Label(fieldFace.gameObject(), "Text", "", 52, {0, 0}, {840, 400});
  typed.alignment = engine::ui::TextAnchor::UpperLeft;
  typed.color = {0.1f, 0.1f, 0.12f, 1};
  auto& field = fieldFace.gameObject().AddComponent<engine::ui::InputField>();
  field.textComponent = &typed;
  field.characterLimit = 500;
  auto& send = screen::Button(form.gameObject(), "Send", "", {0, -80}, {520, 160}, screen::kGreen, [] {});
  Caption(t, send, TranslationKey::SendKey);
  engine::Ref<FeedbackSender> senderRef(&sender);
  // Button was given an empty handler, and the real one is added here because it needs the sender
  // and not the pause menu. The Ref is tested at each press, so one that no longer points to a
  // sender makes the press do nothing.
  send.GetComponent<TapButton>()->onClickEvent.AddListener([senderRef] {
    if (senderRef) senderRef->SendFeedback();
  });
  auto& sending = screen::Label(form.gameObject(), "Sending", "...", 80, {0, -210}, {300, 100});
  sending.gameObject().SetActive(false);
  // Registered for its font; the sender writes its own text into it.
  auto& messageText =
      Translated(t, form.gameObject(), "Message", TranslationKey::FieldEmptyKey, 52, {0, -250}, {900, 150});
  messageText.color = {1, 0.75f, 0.5f, 1};
  auto& messageGroup = messageText.gameObject().AddComponent<engine::ui::CanvasGroup>();
  // The message object stays active but unseen at alpha 0, unlike the "..." label, which is
  // switched off as an object.
  messageGroup.alpha = 0;
  auto& message = messageText.gameObject().AddComponent<AlphaGroupFadeOut>();
  message.txt = &messageText;
  message.group = &messageGroup;
  Labelled(t, form.gameObject(), "Close", TranslationKey::CLOSEKey, {0, -470}, {460, 150}, kButtonDim,
           &PauseMenu::CloseFeedback);
  sender.feedbackField = &field;
  sender.anim = form.gameObject().GetComponent<engine::anim::Animator>();
  sender.sendingObj = &sending.gameObject();
  // FadingPanel put this animator on the thank-you panel. That panel is a child of the settings
  // block and not of the form, so it can still be seen once the form is switched off.
  sender.thanksFeedbackAnim = thanks.gameObject().GetComponent<engine::anim::Animator>();
  sender.errorMessageObj = &message;
  // The button that opened the form is handed over as a list of one, for the sender to take away
  // after a message has arrived.
  sender.feedbackButtonObjs = {&openButton};
  sender.sendButtonObj = &send;
  form.gameObject().SetActive(false);
  menu.feedbackForm = &form.gameObject();
}

// Music, sound, vibration and, with an endpoint, the feedback button; raised into the room of the
// pause's buttons when they are not shown.
void SettingsRows(TranslationManager& t, engine::GameObject& parent, PauseMenu& menu) {
  // The rows hang on one object, so the menu can move them together without knowing how many there
  // are.
  auto& block = engine::ui::CreateUiObject(parent, "Settings");
  menu.settingsBlock = &block;
  auto& panel = block.gameObject();
  // Rows are 130 high and stand 150 apart, at 80, -70 and -220, which leaves 20 between
  // neighbours. A new row should keep that step.
  menu.musicSwitch = &SwitchRow(t, panel, "Music", TranslationKey::MusicKey, 80, &PauseMenu::ToggleMusic);
  menu.soundSwitch = &SwitchRow(t, panel, "Sound", TranslationKey::SoundKey, -70, &PauseMenu::ToggleSound);
  menu.vibrationSwitch =
      &SwitchRow(t, panel, "Vibration", TranslationKey::VibrationKey, -220, &PauseMenu::ToggleVibration);
  const auto* settings = engine::platform::Settings::Of(parent.engine());
  // Missing settings and an empty form link end the same way: the three switches stay, and no
  // feedback button, thank-you or form is made, so the menu's feedbackForm is not assigned here.
  if (!settings || settings->GetString(FeedbackSender::FORM_LINK_SETTING).empty()) return;
  auto& open = Labelled(t, panel, "SendFeedback", TranslationKey::SendFeedbackKey, {0, -400}, {700, 125}, kButtonDim,
                        &PauseMenu::OpenFeedback);
  auto& thanks = FadingPanel(panel, "Thanks", {0, 0, 0, 0});
  // The panel is transparent but stretches over its parent; if it took presses, it could swallow
  // those meant for the switches.
  thanks.GetComponent<engine::ui::Image>()->raycastTarget = false;
  // Same place and size as the feedback button above, so the text lands exactly where the button
  // was.
  Translated(t, thanks.gameObject(), "Text", TranslationKey::ThanksKey, 56, {0, -400}, {700, 125});
  // The form goes under the pause panel and not the settings block, so raising the block doesn't
  // shift it.
  FeedbackForm(t, parent, open, thanks, menu);
}

void SettingsButton(GameUIManager& ui) {
  // A screen manager without a sound box simply gets no settings button; the pause panel is still
  // complete.
  if (!ui.audioBox) return;
  auto& button = screen::Button(*ui.audioBox, "Settings", "⚙", {0, -400}, {120, 120}, kButtonDim,
                                [] { OnMenu(&PauseMenu::OpenSettings); });
  (void)button;
}

}  // namespace

void BuildPauseBox(engine::GameObject& canvas, GameUIManager& ui) {
  auto& box = engine::ui::CreateUiObject(canvas, "PauseBox");
  box.SetAnchors({1, 1}, {1, 1});
  // Measured from the top right corner: the 120 wide button is centred 110 from the right edge, so
  // it ends 50 short of it.
  box.SetAnchoredPosition({-110, -245});
  auto& button = screen::Button(box.gameObject(), "Pause", "", {0, 0}, {120, 120}, kButtonDim,
                                [] { OnMenu(&PauseMenu::PauseButton); });
  // The pause sign is drawn as two bars, from -27 to -7 and from 7 to 27, with 14 between them.
  // Being Pictures they take no presses, so these reach the button.
  for (float x : {-17.0f, 17.0f}) screen::Picture(button, "Bar", {x, 0}, {20, 56}, kWhite);
  ui.retryBox = &box.gameObject();
  box.gameObject().SetActive(false);
}

void BuildPausePanel(engine::GameObject& canvas, GameUIManager& ui, TranslationManager& t) {
  auto& holder = engine::ui::CreateUiObject(canvas, "PauseMenu");
  holder.SetAnchors({0, 0}, {1, 1});
  holder.SetSizeDelta({0, 0});
  // The menu component sits on the holder and not on the panel, so switching the panel off below
  // leaves the menu's own object active and able to open it again.
  auto& menu = holder.gameObject().AddComponent<PauseMenu>();
  auto& panel = screen::Panel(holder.gameObject(), "PausePanel", kShade).gameObject();
  menu.panel = &panel;
  menu.pausedTitle = &Translated(t, panel, "PausedTitle", TranslationKey::PausedKey, 120, {0, 640}).gameObject();
  // Both titles stand at the same place, so just one of them may show at a time; the menu holds a
  // pointer to each to choose.
  menu.settingsTitle = &Translated(t, panel, "SettingsTitle", TranslationKey::SettingsKey, 120, {0, 640}).gameObject();
  // Resume and Restart share a parent so that the menu can hide both at once when the panel shows
  // the settings alone.
  auto& pauseButtons = engine::ui::CreateUiObject(panel, "PauseButtons");
  Labelled(t, pauseButtons.gameObject(), "Resume", TranslationKey::ResumeKey, {0, 440}, {700, 140}, screen::kGreen,
           &PauseMenu::Resume);
  Labelled(t, pauseButtons.gameObject(), "Restart", TranslationKey::RestartLevelKey, {0, 270}, {700, 140},
           screen::kOrange, &PauseMenu::AskRestart);
  menu.pauseButtons = &pauseButtons.gameObject();
  // Kept outside that group, so it can show without them. It runs the same Resume as the green
  // button, which gives the panel one way of closing.
  menu.closeButton =
      &Labelled(t, panel, "Close", TranslationKey::CLOSEKey, {0, -380}, {460, 150}, kButtonDim, &PauseMenu::Resume);
  SettingsRows(t, panel, menu);
  ConfirmBox(t, panel, menu);
  // Switched off after its children are built and wired; they go out of sight with it, whatever
  // their own active state.
  panel.SetActive(false);
  SettingsButton(ui);
}
