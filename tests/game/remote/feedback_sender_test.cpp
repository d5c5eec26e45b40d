/*
 * Checks how a player's message is posted to a web form, using a test server that records what
 * arrives. Build lays out the panel and wires the sender to it, Type fills the field, and Send
 * presses the button and waits for the answer. A message that arrives closes the panel, opens the
 * thanks panel, grants the reward if the stored setting shows none was given, and removes the
 * panel and the buttons that opened it. A failed one shows an error and leaves everything in place
 * for another try.
 */
#include "game/remote/feedback_sender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/save/player_save.h"
#include "tests/game/remote/remote_fixture.h"

namespace {

using Answer = test::RemoteServer::Answer;

// A feedback panel as the scene lays it out: the field, the two animated panels, the sending
// indicator, the message panel, two buttons that open the panel and the send button.
struct FeedbackTest : RemoteTest {
  // References rather than plain pointers, because a successful send destroys the panel and the
  // tests then ask whether its objects still exist.
  engine::Ref<FeedbackSender> sender;
  engine::Ref<engine::ui::InputField> field;
  engine::Ref<engine::anim::Animator> panel, thanks;
  engine::Ref<engine::GameObject> sending, sendButton;
  engine::Ref<engine::ui::Text> errorText;
  std::vector<engine::Ref<engine::GameObject>> openButtons;
  int rewards = 0;
  std::string savedId;

  void SetUp() override {
    RemoteTest::SetUp();
    // The save data is global to the process, so the ID is kept here and put back in TearDown;
    // otherwise later tests would see this one.
    savedId = PlayerSave::saveData.PlayerStats.ID;
    PlayerSave::saveData.PlayerStats.ID = "6f1c2a9e-player";
    server.Serve("/feedback", Answer{});
  }
  void TearDown() override { PlayerSave::saveData.PlayerStats.ID = savedId; }

  std::string Endpoint() { return server.Url("/feedback"); }

  // `formLink` set on the object; the field names come from the stored settings.
  void Build(const std::string& formLink, bool withReward = true) {
    settings.SetString(FeedbackSender::FEEDBACK_ENTRY_SETTING, "entry.message");
    settings.SetString(FeedbackSender::PLATFORM_ENTRY_SETTING, "entry.platform");
    settings.SetString(FeedbackSender::ID_ENTRY_SETTING, "entry.id");
    const auto controller = engine::anim::AnimatorController::Load(e.resources, "Animations/Panel");
    // The sender's references are set only after it has been added, yet it has already hidden or
    // kept the send button when Build returns. Creating everything inside Instantiate lets the
    // wiring finish before the sender looks at it.
    e.Instantiate([&] {
      auto& root = e.CreateObject("FeedbackPanel");
      auto& s = root.AddComponent<FeedbackSender>();
      s.formLink = formLink;
      field = &root.CreateChild("Field").AddComponent<engine::ui::InputField>();
      panel = &root.AddComponent<engine::anim::Animator>(controller);
      thanks = &e.CreateObject("ThanksPanel").AddComponent<engine::anim::Animator>(controller);
      sending = &root.CreateChild("Sending");
      sending->SetActive(false);
      sendButton = &root.CreateChild("Send");
      auto& message = e.CreateObject("Message");
      errorText = &message.AddComponent<engine::ui::Text>();
      auto& fade = message.AddComponent<AlphaGroupFadeOut>();
      fade.txt = errorText;
      fade.group = &message.AddComponent<engine::ui::CanvasGroup>();
      // These buttons, like the thanks and message objects, are not children of the panel.
      // Destroying the panel does not take them along, so the sender has to remove the buttons
      // itself, and the tests can still read the other two afterwards.
      openButtons = {&e.CreateObject("MenuFeedbackButton"), &e.CreateObject("SettingsFeedbackButton")};
      s.feedbackField = field;
      s.anim = panel;
      s.thanksFeedbackAnim = thanks;
      s.sendingObj = sending;
      s.errorMessageObj = &fade;
      s.feedbackButtonObjs = openButtons;
      s.sendButtonObj = sendButton;
      // Without a listener the reward event can still be raised but grants nothing.
      if (withReward) s.feedbackReward.AddListener([this] { ++rewards; });
      sender = &s;
    });
  }
  void Type(const std::string& text) { field->SetText(text); }
  void Send() {
    sender->SendFeedback();
    Settle();
  }
  bool ButtonsAlive() const { return openButtons[0] && openButtons[1]; }
};

TEST_F(FeedbackTest, ASentMessageArrivesAsThreePartsAndThePlayerIsThankedAndRewardedOnce) {
  Answer held;
  // The answer is held back long enough for the second press to come while the first request is
  // still open.
  held.holdSeconds = 0.2;
  server.Serve("/feedback", held);
  Build(Endpoint());
  // The panel goes at the end of the frame, so what the reward sees is what the player saw.
  bool closed = false, cleared = false, indicatorOff = false;
  sender->feedbackReward.AddListener([&] {
    closed = panel->IsTriggerSet("Close");
    cleared = field->text().empty();
    indicatorOff = !sending->activeSelf();
  });
  // The spaces around the letter must arrive as typed; trimming serves at most to find blank
  // messages.
  Type(" a ");
  sender->SendFeedback();
  EXPECT_TRUE(sending->activeSelf());
  sender->SendFeedback();  // a second press while the first is in flight
  run.RunFrames(2);
  EXPECT_TRUE(sender->sending());
  ASSERT_TRUE(Settle());

  // The second press sent nothing of its own.
  EXPECT_EQ(server.Hits("/feedback"), 1);
  const auto parts = server.Form("/feedback");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].name, "entry.message");
  EXPECT_EQ(parts[0].content, " a ");
  EXPECT_EQ(parts[1].name, "entry.platform");
  EXPECT_EQ(parts[1].content, "Android");
  EXPECT_EQ(parts[2].name, "entry.id");
  EXPECT_EQ(parts[2].content, "6f1c2a9e-player");

  EXPECT_TRUE(closed);
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(indicatorOff);
  // The panel is gone by now, but the thanks panel stands outside it and can still be asked.
  EXPECT_TRUE(thanks->IsTriggerSet("Open"));
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(settings.GetInt(FeedbackSender::FEEDBACK_SETTING), 1);
  EXPECT_FALSE(sender);
  EXPECT_FALSE(ButtonsAlive());
}

TEST_F(FeedbackTest, OnlySpacesAreBlankAndABlankMessageIsRefusedWithoutSending) {
  const struct {
    const char* text;
    bool refused;
  } cases[] = {{"", true}, {"   ", true}, {"\xC2\xA0", false}, {" x ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    // The server goes on counting through all cases, so only the difference belongs to this one.
    const int before = server.Hits("/feedback");
    Build(Endpoint());
    errorText->text.clear();
    Type(c.text);
    Send();
    EXPECT_EQ(server.Hits("/feedback") - before, c.refused ? 0 : 1);
    EXPECT_EQ(errorText->text, c.refused ? FeedbackSender::EMPTY_FIELD_MESSAGE : "");
    EXPECT_EQ(static_cast<bool>(sender), c.refused);
    // An accepted message has destroyed the panel together with its indicator, so the indicator
    // can be read only after a refusal.
    if (sender) {
      EXPECT_FALSE(sending->activeSelf());
    }
  }
}

TEST_F(FeedbackTest, AFailedSendSaysSoKeepsTheMessageAndThePanelAndGrantsNothingUntilARetryArrives) {
  Answer status500, status404, slow;
  status500.status = 500;
  status404.status = 404;
  slow.holdSeconds = 3;
  server.Serve("/broken", status500);
  server.Serve("/missing", status404);
  server.Serve("/slow", slow);
  // With a limit of 300 ms, the answer held for 3 s counts as a failure, while the retry to the
  // normal address has time to succeed.
  web.limits().totalTimeoutMs = 300;
  // Covers a server error, an unknown page, an answer that comes too late and a refused
  // connection; the player must see the same result for each.
  for (const std::string& link :
       {server.Url("/broken"), server.Url("/missing"), server.Url("/slow"), test::RemoteServer::RefusedUrl()}) {
    SCOPED_TRACE(link);
    // The retry at the end of the previous round stored the setting and granted the reward, so
    // both are cleared for each link.
    settings.DeleteKey(FeedbackSender::FEEDBACK_SETTING);
    rewards = 0;
    Build(link);
    Type("The bridge is too short");
    Send();
    ASSERT_TRUE(sender);
    EXPECT_EQ(errorText->text, FeedbackSender::SEND_FAILED_MESSAGE);
    EXPECT_EQ(field->text(), "The bridge is too short");
    EXPECT_FALSE(panel->IsTriggerSet("Close"));
    EXPECT_FALSE(thanks->IsTriggerSet("Open"));
    EXPECT_FALSE(sending->activeSelf());
    EXPECT_TRUE(ButtonsAlive());
    EXPECT_EQ(rewards, 0);
    // The key must be absent, not merely zero, after a failure.
    EXPECT_FALSE(settings.HasKey(FeedbackSender::FEEDBACK_SETTING));

    // The retry uses the same panel and types nothing, so the content that arrives proves that the
    // field kept its message.
    sender->formLink = Endpoint();
    Send();
    EXPECT_FALSE(sender);
    EXPECT_EQ(server.Form("/feedback").at(0).content, "The bridge is too short");
    EXPECT_EQ(rewards, 1);
  }
}

// Only the form's own 2xx shows that the message arrived: a 301, 302 or 303 would turn the post into
// an empty GET of the page it names, which answers 200 all the same.
TEST_F(FeedbackTest, ARedirectedSendRewardsOnlyWhenThePostItselfReachesTheForm) {
  // By the HTTP standard, 307 and 308 repeat the request with its method and body at the new
  // address, so the message does reach the form and earns the reward.
  const struct {
    int status;
    bool arrives;
  } cases[] = {{301, false}, {302, false}, {303, false}, {307, true}, {308, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // An earlier case may have stored the setting, which would hold back the reward and spoil the
    // check of the key.
    settings.DeleteKey(FeedbackSender::FEEDBACK_SETTING);
    rewards = 0;
    Answer moved;
    moved.status = c.status;
    moved.location = "/feedback";
    server.Serve("/moved", moved);
    const int before = server.Hits("/feedback");
    Build(server.Url("/moved"));
    Type("Moved?");
    Send();
    EXPECT_EQ(server.Hits("/feedback") - before, c.arrives ? 1 : 0);
    EXPECT_EQ(rewards, c.arrives ? 1 : 0);
    EXPECT_EQ(settings.HasKey(FeedbackSender::FEEDBACK_SETTING), c.arrives);
    EXPECT_EQ(static_cast<bool>(sender), !c.arrives);
    if (c.arrives) {
      EXPECT_EQ(server.Form("/feedback").at(0).content, "Moved?");
    } else {
      EXPECT_EQ(errorText->text, FeedbackSender::SEND_FAILED_MESSAGE);
      EXPECT_EQ(field->text(), "Moved?");
    }
  }
}

TEST_F(FeedbackTest, TheRewardIsGivenOnceAndItsSettingStoredEvenWhenTheRewardDoesNothing) {
  const struct {
    int storedBefore;
    bool withReward;
    int rewards;
  } cases[] = {{0, true, 1}, {1, true, 0}, {0, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.storedBefore << ", reward " << c.withReward);
    settings.SetInt(FeedbackSender::FEEDBACK_SETTING, c.storedBefore);
    rewards = 0;
    Build(Endpoint(), c.withReward);
    Type("Thanks");
    Send();
    EXPECT_TRUE(thanks->IsTriggerSet("Open"));
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(settings.GetInt(FeedbackSender::FEEDBACK_SETTING), 1);
  }
}

TEST_F(FeedbackTest, WithoutAnEndpointTheSendControlIsHidden) {
  Build("");
  // Neither the object nor the settings name an address, so the button is hidden as soon as the
  // panel is built.
  EXPECT_FALSE(sendButton->activeSelf());
  settings.SetString(FeedbackSender::FORM_LINK_SETTING, Endpoint());
  // The link on the object is empty again, but the stored one now fills it. Build points sender
  // and sendButton at the new panel, so the checks below do not touch the first one.
  Build("");
  EXPECT_EQ(sender->formLink, Endpoint());
  EXPECT_TRUE(sendButton->activeSelf());
}

}  // namespace
