/*
 * Runs TranslationManager in small scenes and checks which language it picks, what its labels show
 * and what a language pick stores. SetUp writes two short tables and a settings path into a
 * temporary folder and registers a scene; Start sets the device language, loads that scene and
 * runs one frame. A pick is made inside a frame, after which the scene is built again and the new
 * manager reads the stored index. The manager keeps its language state in statics, so they are
 * reset around each test. The last test works without the fixture, its settings or its tables.
 */
#include "game/localisation/translation_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/platform/settings.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/awake_start_managers.h"
#include "game/core/singleton.h"
#include "game/flow/game_manager.h"
#include "game/localisation/translatable_text.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;
using engine::SystemLanguage;
using engine::platform::Settings;
using engine::ui::Font;
using engine::ui::Text;

namespace {

// Just three keys have entries, which leaves others, such as FREEKey, free for testing lookups
// that find nothing.
constexpr const char* kEnglishTable = R"({"DefaultTextTranslations": [
  {"Key": "LevelKey", "Text": "Level"}, {"Key": "WinKey", "Text": "You Win!"}, {"Key": "RetryKey", "Text": "Retry"}]})";
constexpr const char* kRussianTable = R"({"DefaultTextTranslations": [
  {"Key": "LevelKey", "Text": "Уровень"}, {"Key": "WinKey", "Text": "Победа!"}, {"Key": "RetryKey", "Text": "Ещё раз"}]})";

// Runs an action inside the frame's per-frame pass, as a pressed control does.
struct Press : engine::Component {
  // Left empty until a test assigns it; an empty action makes Update do nothing.
  std::function<void()> action;

 protected:
  void Update() override {
    // The action is moved out and the field cleared before the call, so it runs once even though
    // Update comes round every frame. The explicit null is needed because a moved-from
    // std::function is not guaranteed to be empty.
    if (auto a = std::move(action)) {
      action = nullptr;
      a();
    }
  }
};

// A scene with a translation manager, a listed title, an unlisted auto-starting label and an
// unlisted label that waits; the creation-time pass runs the manager.
struct Lang : testing::Test {
  fs::path dir;
  // Declared before runner, which is built from it.
  engine::Engine e;
  engine::HeadlessRunner runner{e};
  Settings* settings = nullptr;
  // Handed to the manager in BuildScene. The checks compare this pointer, so they tell whether the
  // very same font object reached a label.
  std::shared_ptr<Font> russianFont = Font::Load(Font::kDefaultPath);

  void SetUp() override {
    // Statics outlive the engine, so a language or table left by an earlier test would otherwise
    // leak into this one.
    TranslationManager::ResetForTests();
    // The process id and the test name keep tests running in parallel out of each other's folders.
    dir = fs::path(testing::TempDir()) / ("td_lang_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    // A settings file left from an earlier run with the same id would count as a stored pick.
    fs::remove_all(dir);
    fs::create_directories(dir / "content/Translations");
    std::ofstream(dir / "content/Translations/English.json") << kEnglishTable;
    std::ofstream(dir / "content/Translations/Russian.json") << kRussianTable;
    e.resources.SetRoot((dir / "content").string());
    settings = &e.AddSystem<Settings>((dir / "settings.json").string());
    // Only registered here; the builder runs at each load, so a reload creates new objects and a
    // new manager.
    e.RegisterScene("GameScene", [this](engine::Scene&) { BuildScene(); });
  }
  void TearDown() override {
    TranslationManager::ResetForTests();
    fs::remove_all(dir);
  }

  TranslatableText& Label(const std::string& name, TranslationKey key, bool autoStart) {
    auto& object = engine::ui::RectOf(e.CreateObject(name)).gameObject();
    // Differs from every table text and from the empty text, so an untouched label can be told
    // from one filled with nothing.
    object.AddComponent<Text>().text = "placeholder";
    auto& t = object.AddComponent<TranslatableText>();
    t.key = key;
    t.autoStart = autoStart;
    return t;
  }
  void BuildScene() {
    auto& gameManagerObject = e.CreateObject("GameManager");
    gameManagerObject.AddComponent<GameManager>();
    auto& managerObject = e.CreateObject("Translation");
    auto& manager = managerObject.AddComponent<TranslationManager>();
    manager.russianFont = russianFont;
    manager.allDefaultTexts.push_back(&Label("Title", TranslationKey::WinKey, false));
    Label("Auto", TranslationKey::RetryKey, true);
    Label("Waiting", TranslationKey::LevelKey, false);
    auto& awake = e.CreateObject("AwakeManager").AddComponent<AwakeManager>();
    // AwakeManager receives the game manager first and the translation manager second.
    awake.objs = {&gameManagerObject, &managerObject};
  }
  // Loads the scene on a device set to `device`, and runs its first frame (the starts).
  void Start(SystemLanguage device) {
    // Has to come before LoadScene, because the manager chooses its language while the scene is
    // being created.
    e.app.systemLanguage = device;
    e.LoadScene("GameScene");
    runner.Step();
  }
  // Looks the label up by name each time, since a reload replaces the objects and a kept reference
  // would dangle. The label must exist: the result of Find is dereferenced unchecked.
  Text& TextOf(const std::string& name) { return *e.activeScene().Find(name)->GetComponent<Text>(); }
  TranslationManager& Manager() { return *e.activeScene().Find("Translation")->GetComponent<TranslationManager>(); }
  // What the scene shows, as one line per label.
  void ExpectShown(bool russian) {
    EXPECT_EQ(TranslationManager::IsRussian, russian);
    EXPECT_EQ(TextOf("Title").text, russian ? "Победа!" : "You Win!");
    EXPECT_EQ(TextOf("Auto").text, russian ? "Ещё раз" : "Retry");
    EXPECT_EQ(TextOf("Waiting").text, "placeholder");
    // In English no font is assigned at all, so the labels keep a null font.
    const std::shared_ptr<Font> expectedFont = russian ? russianFont : nullptr;
    EXPECT_EQ(TextOf("Title").font, expectedFont);
    EXPECT_EQ(TextOf("Auto").font, expectedFont);
    EXPECT_EQ(TextOf("Waiting").font, nullptr);
  }
  // Presses a language control during a frame; the reload happens at the end of that frame.
  void PressDuringFrame(void (TranslationManager::*control)()) {
    // Taken before the frame; it stays valid through the press because the reload waits for the
    // frame's end.
    TranslationManager* manager = &Manager();
    e.CreateObject("Press").AddComponent<Press>().action = [manager, control] { (manager->*control)(); };
    runner.Step();
    // The first step runs the press and the reload; this one runs the new scene's starts, which
    // fill the auto-starting label.
    runner.Step();
  }
};

}  // namespace

TEST_F(Lang, TheStoredChoiceOrElseTheDeviceLanguagePicksTheLanguage) {
  struct Case {
    int stored;  // LANG_INDEX_ABSENT: never picked
    SystemLanguage device;
    bool russian;
  };
  // A stored 0 means English and 10 Russian, and either outranks the device. With nothing stored
  // only a Russian device gives Russian; a Ukrainian one gets English.
  const Case cases[] = {
      {TranslationManager::LANG_INDEX_ABSENT, SystemLanguage::Russian, true},
      {TranslationManager::LANG_INDEX_ABSENT, SystemLanguage::English, false},
      {TranslationManager::LANG_INDEX_ABSENT, SystemLanguage::Ukrainian, false},
      {0, SystemLanguage::Russian, false},
      {10, SystemLanguage::English, true},
      {10, SystemLanguage::Russian, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", device " + engine::SystemLanguageName(c.device));
    // The cases share one engine and one settings file, so both the statics and the stored pick
    // must be cleared.
    TranslationManager::ResetForTests();
    settings->DeleteAll();
    if (c.stored != TranslationManager::LANG_INDEX_ABSENT) settings->SetInt("LangIndex", c.stored);
    Start(c.device);
    ExpectShown(c.russian);
    EXPECT_EQ(TranslationManager::staticRussianFont, c.russian ? russianFont : nullptr);
    EXPECT_EQ(TranslationManager::GetRussianFont(), TranslationManager::staticRussianFont);
    // Following the device stores nothing: only the player's pick does.
    EXPECT_EQ(settings->HasKey("LangIndex"), c.stored != TranslationManager::LANG_INDEX_ABSENT);
  }
}

TEST_F(Lang, APickStoresWritesAndReloadsIntoTheNewLanguage) {
  struct Case {
    SystemLanguage device;
    void (TranslationManager::*control)();
    int stored;
    bool russian;
  };
  // Each device speaks the opposite of the language picked, so the text changes only if the pick
  // wins.
  const Case cases[] = {
      {SystemLanguage::Russian, &TranslationManager::SetEnglish, 0, false},
      {SystemLanguage::English, &TranslationManager::SetRussian, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    settings->DeleteAll();
    Start(c.device);
    ExpectShown(!c.russian);
    // The Ref turns false once its manager is destroyed, which is how the reload is detected.
    engine::Ref<TranslationManager> before = &Manager();

    PressDuringFrame(c.control);
    EXPECT_FALSE(before) << "the scene was not reloaded";
    ExpectShown(c.russian);
    // Written to disk, not only held in memory.
    EXPECT_EQ(Settings((dir / "settings.json").string()).GetInt("LangIndex", -1), c.stored);
    // From now on the device language no longer matters.
    Start(c.device);
    ExpectShown(c.russian);
  }
}

TEST_F(Lang, APickWithoutAGameManagerIsStoredButReloadsNothing) {
  Start(SystemLanguage::Russian);
  engine::Destroy(e.activeScene().Find("GameManager"));
  // Lets the destruction take effect before the pick.
  runner.Step();
  engine::Ref<TranslationManager> manager = &Manager();
  // The throw comes after the choice has been saved: the next check finds 0 in the file. The
  // reader's default of -1 cannot be mistaken for a stored value.
  EXPECT_THROW(manager->SetEnglish(), MissingReference);
  EXPECT_EQ(Settings((dir / "settings.json").string()).GetInt("LangIndex", -1), 0);
  runner.Step();
  EXPECT_TRUE(manager) << "reloaded without a game manager";
  // The stored pick is English, but the labels and IsRussian stay Russian until a scene is loaded
  // again.
  ExpectShown(true);
}

TEST_F(Lang, KeysWithoutAnEntryAndLookupsBeforeAnyTableGiveTheEmptyText) {
  // No scene has been loaded yet, so there is no table to search.
  EXPECT_EQ(TranslationManager::GetDefaultText(TranslationKey::WinKey), "");
  Start(SystemLanguage::English);
  EXPECT_EQ(TranslationManager::GetDefaultText(TranslationKey::LevelKey), "Level");
  EXPECT_EQ(TranslationManager::GetDefaultText(TranslationKey::FREEKey), "");
  EXPECT_EQ(TranslationManager::GetDefaultText(static_cast<TranslationKey>(99)), "");
}

TEST_F(Lang, ALabelThatWaitsShowsItsTextWhenSetAndAutoStartNeedsATextComponent) {
  Start(SystemLanguage::Russian);
  auto& waiting = *e.activeScene().Find("Waiting")->GetComponent<TranslatableText>();
  // Needs no start or listing: the call alone fetches the text for the label's key.
  waiting.SetTranslation();
  EXPECT_EQ(TextOf("Waiting").text, "Уровень");
  waiting.SetFont(russianFont);
  EXPECT_EQ(TextOf("Waiting").font, russianFont);

  // Without a text component: auto-start and SetFont do nothing, SetTranslation stops with a log line.
  auto& bare = e.CreateObject("Bare").AddComponent<TranslatableText>();
  // Set before the step below, so the label's start already sees it.
  bare.autoStart = true;
  bare.SetFont(russianFont);
  runner.Step();
  EXPECT_THROW(bare.SetTranslation(), MissingReference);
}

TEST_F(Lang, AnotherStoredLanguageFallsBackToEnglishWithAWarning) {
  LogCapture log;
  // With a Russian device, an English result shows that the fallback does not consult the device.
  settings->SetInt("LangIndex", 3);  // German: no table ships for it
  Start(SystemLanguage::Russian);
  ExpectShown(false);
  EXPECT_TRUE(log.Contains(LogType::Warning, "LangIndex = 3 names no shipped language"));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(Lang, AMissingListedTextStopsTheFillingButTheTableIsLoaded) {
  LogCapture log;
  e.RegisterScene("Broken", [this](engine::Scene&) {
    auto& managerObject = e.CreateObject("Translation");
    auto& manager = managerObject.AddComponent<TranslationManager>();
    // The null comes first on purpose: Title, listed after it, must stay unfilled.
    manager.allDefaultTexts.push_back(nullptr);
    manager.allDefaultTexts.push_back(&Label("Title", TranslationKey::WinKey, false));
    e.CreateObject("AwakeManager").AddComponent<AwakeManager>().objs.push_back(&managerObject);
  });
  e.LoadScene("Broken");
  runner.Step();
  // The failure is logged as an exception and does not reach the test. The table was loaded before
  // the filling began, so lookups still work.
  EXPECT_TRUE(log.Contains(LogType::Exception, "TranslationManager.MyAwake: a text of allDefaultTexts is missing"));
  EXPECT_EQ(TextOf("Title").text, "placeholder");
  EXPECT_EQ(TranslationManager::GetDefaultText(TranslationKey::WinKey), "You Win!");
}

TEST_F(Lang, AMissingTableLeavesTextsEmptyAndNamesTheResource) {
  LogCapture log;
  // Removed after SetUp wrote it and before the scene loads.
  fs::remove(dir / "content/Translations/Russian.json");
  Start(SystemLanguage::Russian);
  EXPECT_TRUE(TranslationManager::IsRussian);
  // Empty rather than "placeholder": the label was filled, and no English text stands in.
  EXPECT_EQ(TextOf("Title").text, "");
  EXPECT_TRUE(log.Contains(LogType::Error, "Translations/Russian"));
}

TEST(LangWithoutSettings, TheDeviceDecidesAndAPickStopsWithALogLine) {
  // There is no fixture here, so the test clears the statics itself at both ends.
  TranslationManager::ResetForTests();
  engine::Engine e;
  e.app.systemLanguage = SystemLanguage::Russian;
  auto& manager = e.CreateObject("Translation").AddComponent<TranslationManager>();
  LogCapture log;
  // Called by hand, as this engine has no AwakeManager to do it.
  manager.ManagedAwake();
  EXPECT_TRUE(log.Contains(LogType::Error, "TranslationManager: no stored settings"));
  EXPECT_TRUE(TranslationManager::IsRussian);
  EXPECT_EQ(TranslationManager::GetDefaultText(TranslationKey::LevelKey), "Уровень");  // the shipped table
  // Without settings there is nowhere to store the pick, so it throws.
  EXPECT_THROW(manager.SetEnglish(), MissingReference);
  TranslationManager::ResetForTests();
}
