#include "game/ui/notice_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

// The texts the canvases would draw this frame.
std::vector<std::string> ShownTexts(engine::Engine& e) {
  std::vector<std::string> out;
  for (auto* canvas : e.FindObjectsOfType<engine::ui::Canvas>())
    for (const auto& entry : canvas->CollectGraphics())
      if (auto* text = dynamic_cast<engine::ui::Text*>(entry.graphic)) out.push_back(text->text);
  return out;
}

bool Shows(engine::Engine& e, const std::string& text) {
  for (const auto& t : ShownTexts(e))
    if (t == text) return true;
  return false;
}

// Notices show one after another, each for its few seconds; a cause posted twice shows once.
TEST(NoticeLine, ShowsEachPostedNoticeInTurnAndACauseOnce) {
  engine::Engine e;
  engine::HeadlessRunner runner(e);
  NoticeLine::Build(e.activeScene());
  runner.Step();
  EXPECT_TRUE(ShownTexts(e).empty());

  EXPECT_TRUE(e.notices.Post("save.write.ENOSPC", "Progress not saved"));
  EXPECT_TRUE(e.notices.Post("level.7", "Level 7 skipped"));
  runner.Step();
  EXPECT_EQ(ShownTexts(e), std::vector<std::string>{"Progress not saved"});
  EXPECT_FALSE(e.notices.Post("save.write.ENOSPC", "Progress not saved"));
  runner.RunSeconds(NoticeLine::NOTICE_SECONDS - 0.5);
  EXPECT_TRUE(Shows(e, "Progress not saved"));
  runner.RunSeconds(1.0);
  EXPECT_EQ(ShownTexts(e), std::vector<std::string>{"Level 7 skipped"});
  runner.RunSeconds(NoticeLine::NOTICE_SECONDS);
  EXPECT_TRUE(ShownTexts(e).empty());  // the repeated cause is not shown again
}

struct NoticesInTheGame : scenetest::GameSceneTest {};

// In the game the line is drawn over every window, and a notice outlives a scene reload.
TEST_F(NoticesInTheGame, ANoticeIsDrawnOverTheScreenAndSurvivesAReload) {
  e.LoadScene(GAME_SCENE);
  runner.Step();
  e.notices.Post("test.notice", "Your progress could not be saved");
  runner.Step();
  EXPECT_TRUE(Shows(e, "Your progress could not be saved"));
  auto* line = e.FindObjectOfType<NoticeLine>();
  ASSERT_NE(line, nullptr);
  auto* own = line->GetComponent<engine::ui::Canvas>();
  for (auto* canvas : e.FindObjectsOfType<engine::ui::Canvas>())
    if (canvas != own && canvas->isSeparate()) {
      EXPECT_GT(own->effectiveSortingOrder(), canvas->effectiveSortingOrder());
    }

  e.ReloadScene();
  runner.Step();
  EXPECT_EQ(e.FindObjectsOfType<NoticeLine>(true).size(), 1u);
  EXPECT_TRUE(Shows(e, "Your progress could not be saved"));
}

}  // namespace
