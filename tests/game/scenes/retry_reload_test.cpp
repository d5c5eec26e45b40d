// A retry rebuilds the level exactly as the first load of the scene built it, though the files that
// did not change between the attempts are not read again; a file that did change is.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <typeinfo>

#include "engine/audio/audio_system.h"
#include "engine/platform/files.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_content.h"
#include "game/economy/inventory_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/level.h"
#include "game/save/save_codec.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

struct LevelState {
  std::size_t objects = 0, components = 0, active = 0;
  std::map<std::string, int> byType;        // components by their dynamic type
  std::map<std::string, glm::vec3> placed;  // the level's targets, gates, obstacles, bridges, coins
  glm::vec3 player{0}, camera{0};
  glm::quat playerTurn{1, 0, 0, 0};
  int level = 0, money = 0, damage = 0, fireRate = 0, wood = 0;
  std::string save;  // the saved record but its time stamps
  bool operator==(const LevelState&) const = default;
};

void Count(const engine::GameObject& g, LevelState& s) {
  ++s.objects;
  if (g.activeInHierarchy()) ++s.active;
  s.components += g.components().size();
  for (const auto& c : g.components()) ++s.byType[typeid(*c).name()];
  for (const auto& child : g.children()) Count(*child, s);
}

LevelState Snapshot(engine::Engine& e) {
  LevelState s;
  for (const auto& root : e.activeScene().rootObjects()) Count(*root, s);
  for (const auto& child : Level::Instance->gameObject().children())
    for (const char* kind : {"Target", "Gate", "Obstacle", "Bridge", "Money"})
      if (child->name().rfind(kind, 0) == 0) s.placed[child->name()] = child->transform().position();
  s.level = PlayerSave::GetLevel();
  s.money = PlayerSave::GetMoney();
  s.damage = PlayerSave::GetDamageLevel();
  s.fireRate = PlayerSave::GetFireRateLevel();
  s.wood = InventoryManager::Instance->GetWood();
  s.player = Player::Self->transform().position();
  s.playerTurn = Player::Self->transform().rotation();
  if (engine::GameObject* camera = e.activeScene().Find("Main Camera")) s.camera = camera->transform().position();
  PlayerSaveData saved = PlayerSave::saveData;
  saved.LastSaveDate = {};
  s.save = SaveDataToJson(saved);
  return s;
}

std::ostream& operator<<(std::ostream& out, const LevelState& s) {
  out << s.objects << " objects (" << s.active << " active), " << s.components << " components, level " << s.level
      << ", money " << s.money << ", wood " << s.wood << ", player at (" << s.player.x << "," << s.player.y << ","
      << s.player.z << "), camera at (" << s.camera.x << "," << s.camera.y << "," << s.camera.z << "), types:";
  for (const auto& [type, n] : s.byType) out << " " << type << "×" << n;
  out << ", placed:";
  for (const auto& [name, at] : s.placed) out << " " << name << "(" << at.x << "," << at.z << ")";
  return out << ", save " << s.save;
}

struct RetryTest : scenetest::GameSceneTest {
  // Plays a second of the run, loses it and presses Retry; the new scene is up after one frame.
  void LoseAndRetry() {
    GameManager::Instance->PlayButton();
    runner.RunSeconds(1.0);
    Player::Self->Die();
    runner.RunSeconds(0.4);
    ASSERT_TRUE(GameUIManager::Instance->gameOverWindow->activeSelf());
    engine::Ref<Level> beaten = Level::Instance;
    GameManager::Instance->RetryButton();
    runner.Step();
    ASSERT_FALSE(beaten);
    ASSERT_TRUE(Level::Instance);
  }
};

TEST_F(RetryTest, ARetryWithWarmCachesBuildsTheLevelOfAFreshLoad) {
  WithSave([] {
    for (int i = 1; i < 4; ++i) PlayerSave::NextLevel();
    PlayerSave::AddMoney(40);
  });
  e.LoadScene(GAME_SCENE);
  runner.Step();  // as after a retry: the scene's first frame has run
  ASSERT_TRUE(Level::Instance);
  const PlayerSaveData save = PlayerSave::saveData;
  const LevelState fresh = Snapshot(e);
  ASSERT_FALSE(fresh.placed.empty());

  for (int retry = 0; retry < 2; ++retry) {  // the second one finds every cache filled
    LoseAndRetry();
    // The defeat adds play time, nothing the level is built from.
    PlayerSave::saveData.PlayerStats = save.PlayerStats;
    EXPECT_EQ(Snapshot(e), fresh) << "retry " << retry;
  }
}

TEST_F(RetryTest, SoundsAreKeptAcrossARetryUntilTheirFileChanges) {
  test::TempDir content{"td_content"};
  std::filesystem::copy(e.resources.root(), content.path(), std::filesystem::copy_options::recursive);
  e.resources.SetRoot(content.path());
  WithSave([] {});
  e.LoadScene(GAME_SCENE);
  const engine::audio::ClipPtr click = AudioManager::Instance->clickSFX;
  ASSERT_TRUE(click);

  LoseAndRetry();
  EXPECT_EQ(AudioManager::Instance->clickSFX, click) << "an unchanged file was read again";

  // Another sound written over the click's file: longer, so the stamp and the clip differ.
  const std::string file = e.resources.FilePath(sound_content::CLICK, ".wav");
  std::filesystem::copy_file(e.resources.FilePath(sound_content::WIN, ".wav"), file,
                             std::filesystem::copy_options::overwrite_existing);
  LoseAndRetry();
  ASSERT_TRUE(AudioManager::Instance->clickSFX);
  EXPECT_NE(AudioManager::Instance->clickSFX, click);
  EXPECT_NE(AudioManager::Instance->clickSFX->samples(), click->samples());
}

TEST_F(RetryTest, ALevelFileEditedBetweenAttemptsIsBuiltAsEdited) {
  test::TempDir content{"td_content"};
  std::filesystem::copy(e.resources.root(), content.path(), std::filesystem::copy_options::recursive);
  e.resources.SetRoot(content.path());
  WithSave([] {});
  e.LoadScene(GAME_SCENE);
  auto firstTarget = [] { return Level::Instance->gameObject().transform().Find("Target0")->position(); };
  LoseAndRetry();  // the level's parse is now kept
  const glm::vec3 before = firstTarget();

  const std::string file = e.resources.FilePath("Levels/Level_1", ".json");
  std::string text = *engine::platform::ReadFile(file);
  const auto at = text.find("\"x\": 2.5");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 8, "\"x\": 1.5");
  ASSERT_TRUE(engine::platform::WriteFileAtomic(file, text));
  LoseAndRetry();
  EXPECT_FLOAT_EQ(firstTarget().x, before.x - 1.0f);
}

}  // namespace
