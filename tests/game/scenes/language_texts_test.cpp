// The fixed texts of the menu and the windows follow the chosen language, and every text of the
// scene, in either language, is drawn in one face.
#include <set>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/economy/fire_rate_shop.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/orientation_setter.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

// One language and the exact texts expected in it. `name` also becomes part of the test's name, so
// it must be unique and hold only letters, digits or underscores.
struct Language {
  const char* name;
  engine::SystemLanguage system;
  const char *play, *max, *earned, *turn;
};
const Language kLanguages[] = {
    {"English", engine::SystemLanguage::English, "PLAY", "MAX", "You've earned 250 while you were offline!",
     "PLEASE TURN YOUR DEVICE TO PORTRAIT MODE!"},
    {"Russian", engine::SystemLanguage::Russian, "ИГРАТЬ", "МАКС", "Пока вас не было, вы заработали 250!",
     "ПОВЕРНИТЕ УСТРОЙСТВО ВЕРТИКАЛЬНО!"},
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Language; without it a failure would print the struct as raw bytes.
void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

class LanguageTexts : public scenetest::GameSceneTest, public testing::WithParamInterface<Language> {
 protected:
  // Language and save are set before the scene loads, so its objects start with both. The top
  // fire-rate level is what brings up the `max` text.
  void SetUp() override {
    e.app.systemLanguage = GetParam().system;
    WithSave([] { PlayerSave::saveData.FireRateLevel = FireRateShop::MAX_LEVEL; });
    e.LoadScene(GAME_SCENE);
    runner.RunFrames(5);
  }
  // Texts under an inactive parent, disabled ones and empty ones are left out, so a window that is
  // closed does not count as shown.
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (engine::ui::Text* t : e.FindObjectsOfType<engine::ui::Text>())
      if (t->gameObject().activeInHierarchy() && t->enabled() && !t->text.empty()) texts.push_back(t->text);
    return texts;
  }
  bool IsShown(const std::string& want) {
    for (const std::string& t : Shown())
      if (t == want) return true;
    return false;
  }
};

TEST_P(LanguageTexts, MenuAndWindowsSpeakTheLanguage) {
  const Language& lang = GetParam();
  EXPECT_TRUE(IsShown(lang.play));
  EXPECT_TRUE(IsShown(lang.max));  // the fire-rate shop at its top level

  // The amount must match the 250 written into both `earned` texts.
  GameUIManager::Instance->ShowOfflineEarnings(250);
  runner.RunFrames(1);
  EXPECT_TRUE(IsShown(lang.earned));

  e.screen.SetSize(960, 540);  // held sideways
  runner.RunFrames(2);
  EXPECT_TRUE(IsShown(lang.turn));
}

TEST_P(LanguageTexts, EveryTextUsesTheOneFace) {
  std::set<std::string> faces;
  // Goes over the found texts without the filter of Shown(). Comparing whole sets fails on a
  // second face and also when no text was found.
  for (engine::ui::Text* t : e.FindObjectsOfType<engine::ui::Text>()) faces.insert(t->activeFont()->path());
  EXPECT_EQ(faces, std::set<std::string>{engine::ui::Font::kDefaultPath});
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageTexts, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
