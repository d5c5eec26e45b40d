#pragma once
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_event.h"
#include "game/widgets/alpha_group_fade_out.h"

// The feedback panel's logic: the typed message goes to a form endpoint with the platform name and
// the player's identifier; once it has arrived the panel closes, a thank-you panel opens and the
// first feedback ever sent earns a one-time reward. A send that fails says so and changes nothing
// else, so the player can try again.
class FeedbackSender : public engine::Component {
 public:
  static inline const std::string FEEDBACK_SETTING = "Feedback";
  // The English texts; the player reads them in the chosen language where a table is loaded.
  static inline const std::string EMPTY_FIELD_MESSAGE = "The field is empty";
  static inline const std::string SEND_FAILED_MESSAGE = "Could not send. Please try again";
  static inline const std::string PLATFORM_NAME = "Android";
  // The stored settings that configure the endpoint, read when the fields are left empty.
  static inline const std::string FORM_LINK_SETTING = "FeedbackUrl";
  static inline const std::string FEEDBACK_ENTRY_SETTING = "FeedbackMessageEntry";
  static inline const std::string PLATFORM_ENTRY_SETTING = "FeedbackPlatformEntry";
  static inline const std::string ID_ENTRY_SETTING = "FeedbackIdEntry";

  // Endpoint and form-field names; empty unless configured.
  std::string formLink;
  std::string FEEDBACK_ENTRY;
  std::string PLATFORM_ENTRY;
  std::string ID_ENTRY;

  engine::Ref<engine::ui::InputField> feedbackField;
  engine::Ref<engine::anim::Animator> anim;
  engine::Ref<engine::GameObject> sendingObj;
  engine::Ref<engine::anim::Animator> thanksFeedbackAnim;
  engine::Ref<AlphaGroupFadeOut> errorMessageObj;
  std::vector<engine::Ref<engine::GameObject>> feedbackButtonObjs;
  // The send control; hidden while no endpoint is configured.
  engine::Ref<engine::GameObject> sendButtonObj;
  engine::ui::UiEvent<> feedbackReward;

  // Refuses an empty or all-space message; ignored while a send is under way, so one press
  // never posts twice.
  void SendFeedback();
  bool sending() const { return sending_; }

 protected:
  void Awake() override;
  // A send cut short by switching the panel off is dropped with its routine; the next press sends anew.
  void OnDisable() override { sending_ = false; }

 private:
  void ReadConfiguration();
  engine::Routine SendFeedbackCloud();
  void ThankAndClose();
  void GrantFirstReward();

  bool sending_ = false;
};
