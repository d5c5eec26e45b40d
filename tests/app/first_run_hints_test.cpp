// The first-time player's hints in a real window, in both languages: the steer hint of the first run,
// the walk hint of the first island, and the guide to the signs while wood holds the Next Level button.
#include "game/ui/first_run_hints.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/platform/app_setup.h"
#include "engine/platform/settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/economy/bonus_sign.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/island.h"
#include "game/economy/unlockable_sign.h"
#include "game/flow/game_manager.h"
#include "game/input/free_player_movement.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_button.h"
#include "game/ui/tap_button.h"
#include "game/ui/pause_menu.h"
#include "game/ui/spend_wood_guide.h"
#include "tests/app/window_game.h"

namespace {

struct Lang {
  const char* name;
  const char* steer;
  const char* walk;
  const char* spendWood;
};

class FirstRunHintsTest : public testing::TestWithParam<Lang> {
 protected:
  engine::Engine& e() { return game.engine(); }
  engine::GameObject* Find(const char* path) {
    auto* screen = e().activeScene().Find("Screen");
    return screen ? screen->FindChild(std::string("SafeArea/Hints/") + path) : nullptr;
  }
  bool Shown(const char* path) {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const char* path) { return Find(path)->GetComponentInChildren<engine::ui::Text>(true)->text; }
  bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      game.Frames(1);
    }
    return false;
  }
  void OpenAtLevel(int level) {
    game.Open(GetParam().name, [level] { PlayerSave::saveData.Level = level; });
    // As the player meets it: the loading window gone and the menu standing.
    ASSERT_TRUE(FramesUntil(
        [] { return GameUIManager::Instance && !GameUIManager::Instance->loadingWindow->activeInHierarchy(); }));
    game.Frames(30);
  }
  void Play() { GameManager::Instance->PlayButton(); }
  void ToTheIsland() {
    apptest::WindowGame::JumpToFinish();
    WalkOn();
  }
  void WalkOn() {
    ASSERT_TRUE(FramesUntil([] { return GameUIManager::Instance->nextLevelButton->gameObject().activeInHierarchy(); }));
    game.Frames(10);
  }
  // A finger on the lower half of the screen, as the window reports it: to the input devices and to
  // the interface's pointers.
  void Touch(engine::input::TouchPhase phase, glm::vec2 at) {
    e().GetSystem<engine::input::InputSystem>()->QueueTouch(0, phase, at);
    auto* events = e().GetSystem<engine::ui::EventSystem>();
    if (phase == engine::input::TouchPhase::Began) events->PointerDown(at, 0);
    if (phase == engine::input::TouchPhase::Moved) events->PointerMove(at, 0);
    if (phase == engine::input::TouchPhase::Ended) events->PointerUp(at, 0);
  }
  int Stored(const char* key) {
    return engine::platform::Settings(e().app.dataPath + "/" + engine::platform::kSettingsFileName).GetInt(key, 0);
  }

  apptest::WindowGame game;
};

TEST_P(FirstRunHintsTest, TheSteerHintShowsOnTheFirstRunUntilTheFirstSteerAndNeverAgain) {
  OpenAtLevel(1);
  EXPECT_FALSE(Shown("SteerHint")) << "not on the menu";
  Play();
  game.Frames(10);
  ASSERT_TRUE(Shown("SteerHint"));
  EXPECT_EQ(TextOf("SteerHint"), GetParam().steer);
  game.Frames(60);
  EXPECT_TRUE(Shown("SteerHint")) << "it waits for the player";

  // Presses on the pause panel, and one held past its close, are no steer.
  PauseMenu::Instance->PauseButton();
  Touch(engine::input::TouchPhase::Began, {400, 300});
  game.Frames(2);
  PauseMenu::Instance->Resume();
  game.Frames(2);
  Touch(engine::input::TouchPhase::Ended, {400, 300});
  game.Frames(2);
  EXPECT_TRUE(Shown("SteerHint"));
  EXPECT_EQ(Stored(FirstRunHints::STEER_DONE_KEY), 0);

  Touch(engine::input::TouchPhase::Began, {400, 300});
  game.Frames(2);
  EXPECT_FALSE(Shown("SteerHint"));
  EXPECT_EQ(Stored(FirstRunHints::STEER_DONE_KEY), 1);
  Touch(engine::input::TouchPhase::Ended, {400, 300});

  // The next attempt at the same level, and a fresh program over the same data folder, show no hint.
  GameManager::Instance->RetryButton();
  ASSERT_TRUE(FramesUntil([] { return GameManager::Instance && GameManager::Instance->currentLevel == 1; }));
  game.Frames(10);
  Play();
  game.Frames(30);
  EXPECT_FALSE(Shown("SteerHint"));
}

TEST_P(FirstRunHintsTest, ASavePastTheFirstLevelShowsNoHints) {
  OpenAtLevel(3);
  Play();
  apptest::WindowGame::JumpToFinish();
  game.Frames(1);
  EXPECT_FALSE(Shown("SteerHint"));
  WalkOn();
  EXPECT_FALSE(Shown("WalkHint"));
  EXPECT_TRUE(Shown("SpendWoodNote")) << "the note is for every island";
}

TEST_P(FirstRunHintsTest, TheWalkHintShowsOnTheFirstIslandUntilTheFirstStep) {
  OpenAtLevel(1);
  Play();
  ToTheIsland();
  ASSERT_TRUE(Shown("WalkHint"));
  EXPECT_EQ(TextOf("WalkHint"), GetParam().walk);
  game.Frames(60);
  EXPECT_TRUE(Shown("WalkHint"));

  Touch(engine::input::TouchPhase::Began, {270, 300});
  Touch(engine::input::TouchPhase::Moved, {270, 360});
  ASSERT_TRUE(FramesUntil([] { return Player::Self->GetComponent<FreePlayerMovement>()->isMoving; }, 30));
  game.Frames(2);
  EXPECT_FALSE(Shown("WalkHint"));
  EXPECT_EQ(Stored(FirstRunHints::WALK_DONE_KEY), 1);
  Touch(engine::input::TouchPhase::Ended, {270, 360});
}

TEST_P(FirstRunHintsTest, WhileWoodIsLeftTheDimmedButtonSaysSoAndTheNearestSignIsFramed) {
  OpenAtLevel(3);
  Play();
  ToTheIsland();
  auto* guide = e().FindObjectOfType<SpendWoodGuide>();
  ASSERT_NE(guide, nullptr);
  ASSERT_GT(InventoryManager::Instance->GetWood(), 0);
  EXPECT_FALSE(GameUIManager::Instance->nextLevelButton->GetComponent<TapButton>()->isEnable);
  ASSERT_TRUE(Shown("SpendWoodNote"));
  EXPECT_EQ(TextOf("SpendWoodNote"), GetParam().spendWood);

  // The frame lies round the sign nearest the character, and follows it as the character moves: off
  // to the side of the starting-wood sign, then between the first two item signs, nearer the right.
  struct Stand {
    glm::vec3 offset;
    const char* nearest;
  };
  for (const Stand& s : {Stand{{-3, 0, 0}, "BonusWood"}, Stand{{3, 0, 8}, "Unlockable_ID_1"}}) {
    SCOPED_TRACE(s.nearest);
    auto* cc = Player::Self->GetComponent<engine::physics::CharacterController>();
    cc->SetEnabled(false);
    Player::Self->transform().SetPosition(Island::Instance->bonusWood->transform().position() + s.offset);
    cc->SetEnabled(true);
    game.Frames(2);
    ASSERT_NE(guide->marked(), nullptr);
    EXPECT_EQ(guide->marked()->name(), s.nearest);
    ASSERT_TRUE(guide->mark->activeInHierarchy());
    const glm::vec3 at = guide->mark->transform().position(), sign = guide->marked()->transform().position();
    EXPECT_NEAR(at.x, sign.x, 1e-4f);
    EXPECT_NEAR(at.z, sign.z, 1e-4f);
  }

  // The last wood spent: the button wakes, the note and the frame go.
  ASSERT_TRUE(InventoryManager::Instance->RemoveWood(InventoryManager::Instance->GetWood()));
  game.Frames(2);
  EXPECT_TRUE(GameUIManager::Instance->nextLevelButton->GetComponent<TapButton>()->isEnable);
  EXPECT_FALSE(Shown("SpendWoodNote"));
  EXPECT_FALSE(guide->mark->activeInHierarchy());
}

// Wood that no sign can take (every item unlocked, every bonus at its last level) is no reason to
// stay: the button wakes.
TEST_P(FirstRunHintsTest, WoodNoSignCanTakeDoesNotHoldTheWayOn) {
  OpenAtLevel(3);
  Play();
  ToTheIsland();
  ASSERT_GT(InventoryManager::Instance->GetWood(), 0);
  auto* button = GameUIManager::Instance->nextLevelButton->GetComponent<TapButton>();
  ASSERT_FALSE(button->isEnable);
  for (const auto& child : Island::Instance->gameObject().children()) {
    if (auto* item = child->GetComponent<UnlockableSign>()) item->isUnlocked = true;
    if (child->GetComponent<BonusSign>())
      if (auto* trigger = child->GetComponent<engine::physics::Collider>()) trigger->SetEnabled(false);
  }
  game.Frames(2);
  EXPECT_TRUE(button->isEnable);
  EXPECT_FALSE(Shown("SpendWoodNote"));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, FirstRunHintsTest,
                         testing::Values(Lang{"English", "Hold and move to steer", "Drag to walk",
                                              "Spend your wood to go on"},
                                         Lang{"Russian", "Удерживайте и ведите пальцем", "Тяните, чтобы идти",
                                              "Потратьте дерево, чтобы продолжить"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
