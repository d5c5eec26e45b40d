/*
 * Checks the typed message, posts it from a routine and handles the answer. Awake settles the
 * endpoint first, SendFeedback starts the routine, and SendFeedbackCloud waits for the request
 * without blocking the frame. The sending_ flag spans the wait and is cleared on either outcome,
 * or when the panel is disabled. Only a successful answer leads to ThankAndClose, which also
 * handles the reward.
 */
#include "game/remote/feedback_sender.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/settings.h"
#include "game/core/singleton.h"
#include "game/localisation/translation_manager.h"
#include "game/remote/pending_request.h"
#include "game/save/player_save.h"

using engine::platform::Settings;

namespace {
// Falls back to the given English text when the lookup returns an empty one.
std::string Message(TranslationKey key, const std::string& english) {
  std::string text = TranslationManager::GetDefaultText(key);
  return text.empty() ? english : text;
}
}  // namespace

void FeedbackSender::Awake() {
  ReadConfiguration();
  // Must follow ReadConfiguration, which may still fill the link from the stored settings.
  if (formLink.empty() && sendButtonObj) sendButtonObj->SetActive(false);
}

void FeedbackSender::ReadConfiguration() {
  const Settings* settings = Settings::Of(engine());
  if (!settings) return;
  auto fill = [settings](std::string& field, const std::string& key) {
    // A value already set on the component wins; the stored setting fills only an empty field.
    if (field.empty()) field = settings->GetString(key);
  };
  fill(formLink, FORM_LINK_SETTING);
  fill(FEEDBACK_ENTRY, FEEDBACK_ENTRY_SETTING);
  fill(PLATFORM_ENTRY, PLATFORM_ENTRY_SETTING);
  fill(ID_ENTRY, ID_ENTRY_SETTING);
}

void FeedbackSender::SendFeedback() {
  if (sending_) return;
  const std::string& text = Require(feedbackField, "feedbackField", "FeedbackSender.SendFeedback").text();
  // Only the space character counts as blank; other white space is content.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; })) {
    Require(errorMessageObj, "errorMessageObj", "FeedbackSender.SendFeedback")
        .SetText(Message(TranslationKey::FieldEmptyKey, EMPTY_FIELD_MESSAGE));
    return;
  }
  Require(sendingObj, "sendingObj", "FeedbackSender.SendFeedback").SetActive(true);
  // Set before the routine starts, so a second press is turned away from here on.
  sending_ = true;
  StartRoutine(SendFeedbackCloud());
}

engine::Routine FeedbackSender::SendFeedbackCloud() {
  const std::vector<engine::platform::FormField> form = {
      {FEEDBACK_ENTRY, Require(feedbackField, "feedbackField", "FeedbackSender.SendFeedbackCloud").text()},
      {PLATFORM_ENTRY, PLATFORM_NAME},
      {ID_ENTRY, PlayerSave::GetID()}};
  PendingRequest request(engine(), formLink, form);
  // The lambda refers to the request by reference, which works because both live in the routine's
  // own frame across the wait.
  co_await engine::WaitUntil([&request] { return request.done(); });
  sending_ = false;
  Require(sendingObj, "sendingObj", "FeedbackSender.SendFeedbackCloud").SetActive(false);
  // Success is a 2xx answered by the form itself: a post redirected elsewhere never counts.
  if (!request.result().ok()) {
    // The message stays typed and the panel open for another try; nothing is granted.
    Require(errorMessageObj, "errorMessageObj", "FeedbackSender.SendFeedbackCloud")
        .SetText(Message(TranslationKey::SendFailedKey, SEND_FAILED_MESSAGE));
    co_return;
  }
  ThankAndClose();
}

void FeedbackSender::ThankAndClose() {
  const char* caller = "FeedbackSender.SendFeedbackCloud";
  Require(anim, "anim", caller).SetTrigger("Close");
  Require(feedbackField, "feedbackField", caller).SetText("");
  Require(thanksFeedbackAnim, "thanksFeedbackAnim", caller).SetTrigger("Open");
  GrantFirstReward();
  for (auto& button : feedbackButtonObjs) engine::Destroy(button.get());
  // Removes the panel that owns this component, so it comes last, after the thanks and the reward.
  engine::Destroy(&gameObject());
}

void FeedbackSender::GrantFirstReward() {
  Settings& settings = Require(Settings::Of(engine()), "stored settings", "FeedbackSender.SendFeedbackCloud");
  // Once the stored value is 1, later feedback is still sent and thanked, but the reward is
  // skipped.
  if (settings.GetInt(FEEDBACK_SETTING) != 0) return;
  feedbackReward.Invoke();
  // Written to disk with the next save of the settings.
  settings.SetInt(FEEDBACK_SETTING, 1);
}
