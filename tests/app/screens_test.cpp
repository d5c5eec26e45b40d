// The game's four main screens drawn in a real window, in both languages: each picture must show
// a scene (not one flat colour) and the texts the screen holds must really be drawn. The pictures
// stay in the build folder to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/core/game_object.h"
#include "engine/platform/settings.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/inventory_manager.h"
#include "game/flow/game_manager.h"
#include "game/remote/feedback_sender.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_button.h"
#include "game/ui/pause_menu.h"
#include "tests/app/window_game.h"

#ifndef TD_ARTIFACT_DIR
#define TD_ARTIFACT_DIR "screens"
#endif

namespace {

constexpr float kScreenFrame = 1.0f / 60.0f;

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// Pixels that differ between two frames of the same size.
int ChangedPixels(const engine::render::Image& a, const engine::render::Image& b) {
  int changed = 0;
  for (std::size_t i = 0; i + 2 < a.rgba.size() && i + 2 < b.rgba.size(); i += 4)
    if (std::abs(int(a.rgba[i]) - int(b.rgba[i])) + std::abs(int(a.rgba[i + 1]) - int(b.rgba[i + 1])) +
            std::abs(int(a.rgba[i + 2]) - int(b.rgba[i + 2])) >
        30)
      ++changed;
  return changed;
}

class Screens : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    game.Open(GetParam());
    std::filesystem::create_directories(TD_ARTIFACT_DIR);
  }

  engine::Engine& e() { return game.engine(); }
  GameUIManager& ui() { return *GameUIManager::Instance; }
  void Frames(int n) { game.Frames(n); }
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (GameUIManager::Instance && done()) return true;
      e().Step(kScreenFrame);
    }
    return false;
  }

  // Saves the screen as `<lang>_<name>.png`, checks it shows a scene, and checks that every
  // `expected` text is on screen and drawn: hiding it changes the picture (anywhere: texts on
  // world-space canvases have no screen rectangle of their own).
  void Check(const std::string& name, const std::vector<std::string>& expected) {
    e().Step(0.0f);
    const engine::render::Image shot = game.runtime().render().ReadScreen();
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    game.runtime().SaveScreenshot(std::string(TD_ARTIFACT_DIR) + "/" + GetParam() + "_" + name + ".png");
    EXPECT_GT(apptest::Variety(shot), 0.2) << name << " looks blank";
    std::vector<std::string> shown;
    for (const std::string& want : expected) {
      engine::ui::Text* text = VisibleText(want, shown);
      ASSERT_NE(text, nullptr) << name << ": no visible text reading \"" << want << "\"; shown: " << Join(shown);
      const float alpha = text->color.a;
      text->color.a = 0.0f;
      e().Step(0.0f);
      const engine::render::Image hidden = game.runtime().render().ReadScreen();
      text->color.a = alpha;
      EXPECT_GT(ChangedPixels(shot, hidden), 20) << name << ": \"" << want << "\" is not drawn";
    }
  }

  engine::ui::Text* VisibleText(const std::string& want, std::vector<std::string>& shown) {
    engine::ui::Text* found = nullptr;
    shown.clear();
    for (engine::ui::Text* t : e().FindObjectsOfType<engine::ui::Text>()) {
      if (t->text.empty() || t->color.a <= 0.0f) continue;
      const engine::ui::Rect r = engine::ui::RectOf(t->gameObject()).screenRect();
      if (r.xMax() < 0 || r.yMax() < 0 || r.x > 540 || r.y > 960) continue;
      shown.push_back(t->text);
      if (!found && t->text == want) found = t;
    }
    return found;
  }
  static std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\"" + x + "\" ";
    return s;
  }
  bool Russian() const { return std::string(GetParam()) == "Russian"; }
  const char* Pick(const char* english, const char* russian) const { return Russian() ? russian : english; }

  apptest::WindowGame game;
};

TEST_P(Screens, MainMenuRunIslandAndWinWindow) {
  ASSERT_TRUE(FramesUntil([&] { return Shown(ui().mainMenuWindow) && !Shown(ui().loadingWindow); }, 600));
  Frames(30);
  Check("main_menu", {Pick("PLAY", "ИГРАТЬ"), Pick("Damage", "Урон"), Pick("Fire Rate", "Скорострельность"), "14",
                      Pick("Level 1", "Уровень 1"), Pick("Hills", "Холмы")});

  GameManager::Instance->PlayButton();
  Frames(90);
  Check("run", {"5"});  // the wood counter

  // To the finish line at once: the island comes after it.
  apptest::WindowGame::JumpToFinish();
  ASSERT_TRUE(FramesUntil(
      [&] { return ui().nextLevelButton && ui().nextLevelButton->gameObject().activeInHierarchy(); }, 1200));
  Frames(30);
  Check("island", {Pick("Next Level", "Дальше"), Pick("+5/h", "+5/час")});

  ui().nextLevelButton->ClickButton();
  ASSERT_TRUE(FramesUntil([&] { return Shown(ui().gameWinWindow); }, 600));
  Frames(300);
  Check("win", {Pick("Completed!", "Пройдено!"), Pick("Level 1", "Уровень 1"), Pick("Next Biome", "Новый биом"),
                Pick("CLAIM", "ЗАБРАТЬ"), Pick("No thanks", "Нет, спасибо")});
  // The amount on CLAIM wears the money icon, drawn over the button.
  auto* icon = ui().gameWinWindow->FindChild("ClaimAd/RewardIcon")->GetComponent<engine::ui::Image>();
  const engine::render::Image shot = game.runtime().render().ReadScreen();
  icon->color.a = 0.0f;
  e().Step(0.0f);
  const engine::render::Image hidden = game.runtime().render().ReadScreen();
  icon->color.a = 1.0f;
  EXPECT_GT(ChangedPixels(shot, hidden), 100) << "the money icon on CLAIM is not drawn";
}

// The settings from the menu, the feedback form with both of its messages, the pause panel and
// the restart question.
TEST_P(Screens, SettingsFeedbackAndPausePanels) {
  ASSERT_TRUE(FramesUntil([&] { return Shown(ui().mainMenuWindow) && !Shown(ui().loadingWindow); }, 600));
  // The form posts to a port where nothing listens, so the send fails.
  engine::platform::Settings::Of(e())->SetString(FeedbackSender::FORM_LINK_SETTING, "http://127.0.0.1:1/feedback");
  GameManager::Instance->ReloadScene();
  Frames(2);
  ASSERT_TRUE(FramesUntil([&] { return Shown(ui().mainMenuWindow) && !Shown(ui().loadingWindow); }, 600));
  Frames(10);
  PauseMenu& menu = *PauseMenu::Instance;
  menu.OpenSettings();
  Frames(2);
  Check("settings", {Pick("Settings", "Настройки"), Pick("Music", "Музыка"), Pick("Sound", "Звуки"),
                     Pick("Vibration", "Вибрация"), Pick("Send feedback", "Отправить отзыв"),
                     Pick("CLOSE", "ЗАКРЫТЬ")});

  menu.OpenFeedback();
  Frames(30);  // it fades in
  Check("feedback", {Pick("Tell us what you think", "Напишите, что вы думаете"), Pick("Send", "Отправить")});
  auto* sender = menu.feedbackForm->GetComponent<FeedbackSender>();
  sender->SendFeedback();
  Check("feedback_empty", {Pick("The field is empty", "Поле пустое")});
  sender->feedbackField->SetText("x");
  sender->SendFeedback();
  const std::string failed = Pick("Could not send. Please try again", "Не удалось отправить. Попробуйте ещё раз");
  ASSERT_TRUE(FramesUntil([&] { return sender->errorMessageObj->txt->text == failed; }, 1200));
  Check("feedback_failed", {failed});
  menu.Resume();

  GameManager::Instance->PlayButton();
  Frames(60);
  menu.PauseButton();
  Frames(2);
  Check("pause", {Pick("Paused", "Пауза"), Pick("Resume", "Продолжить"), Pick("Restart level", "Начать заново")});
  menu.AskRestart();
  Frames(2);
  Check("restart", {Pick("Restart this level?", "Начать уровень заново?"), Pick("Yes", "Да"), Pick("No", "Нет")});
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Screens, testing::Values("English", "Russian"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
