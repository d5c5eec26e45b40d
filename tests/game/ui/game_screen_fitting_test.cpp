#include <gtest/gtest.h>

#include <string>

#include "engine/platform/settings.h"
#include "engine/ui/ui.h"
#include "game/localisation/translation_manager.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

// The game's own screen: its panels sit in the safe area, a sideways device is asked to turn, and the
// loading label cycles its dots after the translated word.
struct GameScreen : scenetest::GameSceneTest {
  engine::GameObject& Screen() { return *e.activeScene().Find("Screen"); }
  engine::GameObject& Part(const std::string& path) {
    auto* part = Screen().FindChild(path);
    EXPECT_NE(part, nullptr) << path;
    return *part;
  }
  void SetScreen(int w, int h, float safeY, float safeHeight) {
    e.screen.SetSize(w, h);
    e.screen.safeY = safeY;
    e.screen.safeHeight = safeHeight;
  }
};

TEST_F(GameScreen, PanelsSitInsideTheSafeAreaAndASidewaysDeviceIsAskedToTurn) {
  SetScreen(1080, 2400, 80, 2250);
  e.LoadScene(GAME_SCENE);
  runner.Step();
  const engine::ui::Rect wood = engine::ui::RectOf(Part("SafeArea/WoodBox")).screenRect();
  EXPECT_NEAR(wood.yMax(), 2330.0f - 60.0f, 0.5f);  // 60 below the safe area's top, not the screen's
  const engine::ui::Rect menu = engine::ui::RectOf(Part("SafeArea/MainMenu")).screenRect();
  EXPECT_NEAR(menu.y, 80.0f, 0.5f);
  EXPECT_NEAR(menu.height, 2250.0f, 0.5f);
  auto& turn = Part("TurnDeviceWindow");
  EXPECT_FALSE(turn.activeSelf());

  SetScreen(2400, 1080, 0, 1080);
  runner.Step();
  EXPECT_TRUE(turn.activeSelf());
  EXPECT_EQ(turn.FindChild("Message")->GetComponent<engine::ui::Text>()->text,
            "PLEASE TURN YOUR DEVICE TO PORTRAIT MODE!");
  EXPECT_NEAR(engine::ui::RectOf(Part("SafeArea/MainMenu")).screenRect().height, 1080.0f, 0.5f);
  SetScreen(1080, 2400, 80, 2250);
  runner.Step();
  EXPECT_FALSE(turn.activeSelf());
}

TEST_F(GameScreen, TheLoadingLabelCyclesDotsAfterTheTranslatedWord) {
  for (int lang : {0, 10}) {
    SCOPED_TRACE(lang);
    engine::platform::Settings::Of(e)->SetInt(TranslationManager::LANG_INDEX_KEY, lang);
    e.LoadScene(GAME_SCENE);
    const std::string word = lang == 0 ? "Loading" : "Загрузка";
    // A loading chain that stops leaves the window up: show it as such a chain would.
    Part("SafeArea/LoadingWindow").SetActive(true);
    auto* label = Part("SafeArea/LoadingWindow/Loading").GetComponent<engine::ui::Text>();
    runner.Step();
    EXPECT_EQ(label->text, word + ".");
    runner.RunSeconds(0.5 + 1.0 / 60);
    EXPECT_EQ(label->text, word + "..");
    runner.RunSeconds(1.0);
    EXPECT_EQ(label->text, word + ".");
  }
}

}  // namespace
