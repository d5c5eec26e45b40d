// The pause panel and the settings in a real window, pressed as a player presses them: the pause
// holds the run still until the player resumes or restarts, the back key and a loss of focus open
// it, the switches change what is heard and felt and are remembered, and the feedback form sends to
// a real server.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/runtime.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/platform/app_setup.h"
#include "engine/platform/settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/vibration.h"
#include "game/core/update_managers.h"
#include "game/flow/game_manager.h"
#include "game/remote/feedback_sender.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/pause_menu.h"
#include "game/ui/switch_ui.h"
#include "tests/app/window_game.h"
#include "tests/game/remote/remote_server.h"

namespace {

// Sixty steps of this length make one second of game time.
constexpr float kFrame = 1.0f / 60.0f;

// Runs a test's pointer presses in the input phase of the next frame, where the window's own
// events arrive: a press that reloads the scene then waits for the frame's end, as in play.
class PressInFrame : public engine::EngineSystem {
 public:
  std::function<void()> next;
  void OnInput(engine::Engine&) override {
    // The action is moved out and the slot cleared before it runs, so it happens once, and an
    // action that sets a new one does not have it wiped afterwards. The explicit null is needed
    // because a moved-from std::function has no guaranteed state.
    if (auto run = std::move(next)) {
      next = nullptr;
      run();
    }
  }
};

// Accepts null, so a path that finds nothing counts as not shown. An object under an inactive
// parent is not shown either.
bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// Drives one windowed game for each test. Open comes first, since the other helpers reach the
// scene through singletons that exist only once it is loaded; they are looked up again on each
// call, so they keep working after a reload replaces the scene.
class Pause : public testing::Test {
 public:
  // The optional callback edits the stored settings from inside the game's own opening callback,
  // so a test can prepare them before it goes on. The copy captured by the lambda keeps it
  // callable there.
  void Open(const std::function<void(engine::platform::Settings&)>& settings = nullptr) {
    game.Open("English", [this, settings] {
      if (settings) settings(*engine::platform::Settings::Of(game.engine()));
    });
    // The menu can be active while the loading window still covers it, so both conditions are
    // needed before anything is pressed.
    ASSERT_TRUE(FramesUntil(
        [] {
          return Shown(GameUIManager::Instance->mainMenuWindow.get()) &&
                 !Shown(GameUIManager::Instance->loadingWindow.get());
        },
        600));
    game.Frames(10);
  }
  engine::Engine& e() { return game.engine(); }
  PauseMenu& menu() { return *PauseMenu::Instance; }
  engine::GameObject* InPanel(const std::string& path) { return menu().panel->FindChild(path); }
  engine::GameObject* Setting(const std::string& name) { return InPanel("Settings/" + name); }

  // Tests the condition before stepping, so one that already holds costs no frame. While a reload
  // leaves either singleton empty, done() is not called, and conditions can use both without
  // checking them. A limit of 120 is two seconds of game time.
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (GameUIManager::Instance && PauseMenu::Instance && done()) return true;
      e().Step(kFrame);
    }
    return false;
  }
  // A press and release at the middle of the object on the screen, then a frame.
  void Press(engine::GameObject* o) {
    // A failed assertion leaves only this helper, not the calling test, but it does so before the
    // null object is read.
    ASSERT_TRUE(Shown(o)) << (o ? o->name() : "a missing object") << " is not on screen";
    // The point is taken from the object's present rectangle, so the press goes through the same
    // hit testing as a finger: something lying on top would receive it instead.
    const glm::vec2 at = engine::ui::RectOf(*o).screenRect().center();
    auto* pointers = e().GetSystem<engine::ui::EventSystem>();
    // Added on the first press and reused by later ones; a second injector would be one more
    // system running in every frame.
    if (!injector_) injector_ = &e().AddSystem<PressInFrame>();
    // Only queued here. The step below runs the input phase, which delivers both events, so the
    // effects are in place when Press returns.
    injector_->next = [pointers, at] {
      pointers->PointerDown(at);
      pointers->PointerUp(at);
    };
    e().Step(kFrame);
  }
  void Key(SDL_Scancode code) {
    // Down and up get a frame each, so the key is seen held for one frame. The rest of the event
    // is zeroed.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event key{};
      key.type = type;
      key.key.keysym.scancode = code;
      e().GetSystem<engine::input::InputSystem>()->FeedSdlEvent(key);
      e().Step(kFrame);
    }
  }
  void Play() {
    GameManager::Instance->PlayButton();
    game.Frames(60);
    // Confirms that a run really stands, as the pause tests would mean nothing on the menu.
    ASSERT_TRUE(PauseMenu::RunStands());
  }
  float RunZ() const { return Player::Self->transform().position().z; }
  bool UpdatesOn() const { return UpdateManager::Instance->enabled(); }
  float Mixer(const char* group) {
    // Starts at 1, which no test expects, so a group that is not found cannot pass for on (0) or
    // off (-80) if the call leaves the value alone.
    float level = 1;
    e().GetSystem<engine::audio::AudioSystem>()->mixer().GetFloat(group, level);
    return level;
  }
  std::string SettingsPath() { return e().app.dataPath + "/" + engine::platform::kSettingsFileName; }

  // The window's focus events, as the page's visibility or the desktop sends them.
  void Focus(bool focus) {
    e().SendApplicationFocus(focus);
    // The zero-length step lets the game react without moving the run or its clock forward.
    e().Step(0.0f);
  }

  apptest::WindowGame game;

 private:
  // Not owned; it stays null until the first press.
  PressInFrame* injector_ = nullptr;
};

TEST_F(Pause, TheButtonHoldsTheRunStillUntilResume) {
  Open();
  EXPECT_FALSE(Shown(menu().panel.get()));
  Play();
  Press(GameUIManager::Instance->retryBox->FindChild("Pause"));
  ASSERT_TRUE(Shown(menu().panel.get()));
  EXPECT_EQ(menu().mode(), PauseMenu::Mode::Paused);
  EXPECT_TRUE(Shown(InPanel("PauseButtons/Resume")));
  // The panel serves two modes: the pause leaves by Resume, the menu's settings by Close.
  EXPECT_FALSE(Shown(InPanel("Close")));

  const float z = RunZ();
  const double gameTime = e().time.time;
  // A zero-length step comes before each of the two pictures, so they are taken in the same way
  // and differ only if something moved in between.
  e().Step(0.0f);
  const auto before = game.runtime().render().ReadScreen();
  game.Frames(120);
  // Exact equality is meant: even a tiny drift over the 120 frames would show that the run was
  // still being moved.
  EXPECT_EQ(RunZ(), z);
  EXPECT_EQ(e().time.time, gameTime);
  EXPECT_FALSE(UpdatesOn());
  e().Step(0.0f);
  const auto after = game.runtime().render().ReadScreen();
  // Compared first, so that a changed picture size is reported as such.
  ASSERT_EQ(before.rgba.size(), after.rgba.size());
  EXPECT_TRUE(before.rgba == after.rgba) << "the picture changed behind the pause panel";

  Press(InPanel("PauseButtons/Resume"));
  EXPECT_FALSE(Shown(menu().panel.get()));
  EXPECT_EQ(e().time.timeScale, 1.0f);
  EXPECT_TRUE(UpdatesOn());
  game.Frames(30);
  // Proves that the run moves again, which the time scale and the enabled updates alone would not.
  EXPECT_GT(RunZ(), z + 1.0f);
}

TEST_F(Pause, RestartAsksFirstAndThenStartsTheLevelAgain) {
  Open();
  Play();
  const engine::Ref<GameManager> before = GameManager::Instance;  // cleared when its scene is freed
  Press(GameUIManager::Instance->retryBox->FindChild("Pause"));
  Press(InPanel("PauseButtons/Restart"));
  ASSERT_TRUE(Shown(menu().confirmBox.get()));
  EXPECT_EQ(menu().mode(), PauseMenu::Mode::Paused);
  Press(InPanel("RestartConfirm/Card/No"));
  EXPECT_FALSE(Shown(menu().confirmBox.get()));
  EXPECT_TRUE(Shown(menu().panel.get()));
  EXPECT_TRUE(before);

  Press(InPanel("PauseButtons/Restart"));
  Press(InPanel("RestartConfirm/Card/Yes"));
  // Both halves matter: the old manager must be gone and a new one in place. The new one alone
  // would not do, as the old one also answers to Instance until it is freed.
  ASSERT_TRUE(FramesUntil([&] { return !before && GameManager::Instance; }, 120));
  // The manager exists before its menu is necessarily on screen, so the menu gets a wait of its
  // own.
  ASSERT_TRUE(FramesUntil([] { return Shown(GameUIManager::Instance->mainMenuWindow.get()); }, 600));
  // The pause had set the scale to 0, and it must not carry over into the new scene.
  EXPECT_EQ(e().time.timeScale, 1.0f);
  EXPECT_FALSE(Shown(menu().panel.get()));
  EXPECT_FALSE(Shown(GameUIManager::Instance->retryBox.get()));
}

TEST_F(Pause, EscapeOpensTheBackKeyCloses) {
  Open();
  Key(SDL_SCANCODE_ESCAPE);  // on the menu there is no run to pause
  EXPECT_FALSE(Shown(menu().panel.get()));
  Play();
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(Shown(menu().panel.get()));
  EXPECT_EQ(e().time.timeScale, 0.0f);
  Press(InPanel("PauseButtons/Restart"));
  Key(SDL_SCANCODE_AC_BACK);  // one step back: the question goes, the pause stays
  EXPECT_FALSE(Shown(menu().confirmBox.get()));
  EXPECT_TRUE(Shown(menu().panel.get()));
  Key(SDL_SCANCODE_AC_BACK);
  EXPECT_FALSE(Shown(menu().panel.get()));
  EXPECT_EQ(e().time.timeScale, 1.0f);
}

TEST_F(Pause, LosingFocusPausesAndTheRunWaitsForThePlayerWhenFocusReturns) {
  Open();
  Focus(false);  // on the menu: nothing to pause
  Focus(true);
  e().Step(kFrame);
  EXPECT_FALSE(Shown(menu().panel.get()));
  Play();
  Focus(false);
  ASSERT_TRUE(Shown(menu().panel.get()));
  // The focus is back before z is read, so the frames that follow show that its return alone does
  // not resume the run.
  Focus(true);
  const float z = RunZ();
  game.Frames(60);
  EXPECT_TRUE(Shown(menu().panel.get()));
  EXPECT_FALSE(UpdatesOn());
  EXPECT_EQ(RunZ(), z);
  Press(InPanel("PauseButtons/Resume"));
  game.Frames(30);
  EXPECT_GT(RunZ(), z + 1.0f);
}

// Each switch, pressed from the menu's settings, changes what it names and no other, and the choice
// outlives the scene and is on disk.
TEST_F(Pause, EachSwitchChangesItsOwnChoiceAndItIsRemembered) {
  struct Case {
    const char* row;
    std::function<float(Pause&)> level;  // what the switch changes, 0 on
  };
  const Case cases[] = {
      {"Music", [](Pause& t) { return t.Mixer("Music"); }},
      {"Sound", [](Pause& t) { return t.Mixer("SFX"); }},
      {"Vibration", [](Pause& t) { return vibration::IsOn(t.e()) ? 0.0f : -80.0f; }},
  };
  Open();
  // Used before and after the reload. It looks up the button and the panel anew each time, so it
  // holds nothing of the freed scene.
  auto openSettings = [&] {
    Press(GameUIManager::Instance->audioBox->FindChild("Settings"));
    ASSERT_EQ(menu().mode(), PauseMenu::Mode::Settings);
    EXPECT_FALSE(Shown(InPanel("PauseButtons")));
  };
  openSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Each round begins with all three on; the row is then pressed off and on again, which leaves
    // the next round the same start.
    for (const Case& other : cases) EXPECT_EQ(other.level(*this), 0.0f) << other.row;
    Press(Setting(c.row));
    EXPECT_EQ(c.level(*this), -80.0f);
    EXPECT_FALSE(Setting(c.row)->GetComponent<SwitchUI>()->isOn());
    Press(Setting(c.row));
    EXPECT_EQ(c.level(*this), 0.0f);
  }
  // Off is the opposite of the state the test began in, so finding it after the reload cannot come
  // from fresh defaults.
  for (const Case& c : cases) Press(Setting(c.row));  // all off
  Press(InPanel("Close"));
  EXPECT_FALSE(Shown(menu().panel.get()));

  const engine::Ref<PauseMenu> old = PauseMenu::Instance;  // cleared when its scene is freed
  GameManager::Instance->ReloadScene();
  // Without this wait the settings would be opened on the old scene, which still holds the choices
  // in memory.
  ASSERT_TRUE(FramesUntil([&] { return !old; }, 120));
  game.Frames(10);
  openSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(c.level(*this), -80.0f);
    EXPECT_FALSE(Setting(c.row)->GetComponent<SwitchUI>()->isOn());
  }
  // A second Settings object reads the file itself, so values held only in the running game would
  // not be found. The fallbacks given below all mean on, so a missing entry fails the check.
  const engine::platform::Settings onDisk(SettingsPath());
  EXPECT_EQ(onDisk.GetFloat("Music", 0), -80.0f);
  EXPECT_EQ(onDisk.GetFloat("SFX", 0), -80.0f);
  EXPECT_EQ(onDisk.GetInt("Vibration", 1), 0);
}

TEST_F(Pause, NoFeedbackButtonWithoutAnEndpoint) {
  Open();
  Press(GameUIManager::Instance->audioBox->FindChild("Settings"));
  // The row must not exist at all; a hidden one would still be found.
  EXPECT_EQ(Setting("SendFeedback"), nullptr);
  EXPECT_FALSE(menu().feedbackForm);
}

TEST_F(Pause, TheFeedbackFormSendsTheTypedMessageToTheEndpoint) {
  test::RemoteServer server;
  server.Serve("/feedback", {});
  const std::string url = server.Url("/feedback");
  Open([url](engine::platform::Settings& s) { s.SetString(FeedbackSender::FORM_LINK_SETTING, url); });
  Play();
  Press(GameUIManager::Instance->retryBox->FindChild("Pause"));
  Press(Setting("SendFeedback"));
  ASSERT_TRUE(Shown(menu().feedbackForm.get()));
  // Valid only while the form is open, so the wait for its closing asks the menu's own reference
  // instead of this pointer.
  engine::GameObject* form = menu().feedbackForm.get();

  Press(form->FindChild("Send"));  // nothing typed
  const auto* message = form->FindChild("Message")->GetComponent<engine::ui::Text>();
  EXPECT_EQ(message->text, "The field is empty");
  // The empty message is stopped in the form, before any request leaves.
  EXPECT_EQ(server.Hits("/feedback"), 0);

  // TextInput names no target, so the field is pressed first to receive the text.
  Press(form->FindChild("Field"));
  e().GetSystem<engine::ui::EventSystem>()->TextInput("The gates are great");
  Press(form->FindChild("Send"));
  // Sending takes several frames; the form's closing marks the end, and the hits are counted only
  // after it.
  ASSERT_TRUE(FramesUntil([&] { return !menu().feedbackForm; }, 1200)) << "the form never closed";
  ASSERT_EQ(server.Hits("/feedback"), 1);
  const auto parts = server.Form("/feedback");
  // Asserted before the parts are read by position.
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].name, "message");
  EXPECT_EQ(parts[0].content, "The gates are great");
  EXPECT_EQ(parts[1].content, "Android");
  EXPECT_EQ(parts[2].content, PlayerSave::GetID());
  EXPECT_EQ(Setting("SendFeedback"), nullptr);
  game.Frames(30);
  EXPECT_GT(Setting("Thanks")->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.9f);
  EXPECT_EQ(menu().mode(), PauseMenu::Mode::Paused);  // thanked over the standing pause
}

}  // namespace
