// A retry brings the level back exactly as the first load of the scene built it, whatever the attempt
// changed, though the files that did not change between the attempts are not read again; a file that
// did change is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <typeinfo>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/platform/files.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_content.h"
#include "game/economy/inventory_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/bridge_obstacle.h"
#include "game/run/drop_base.h"
#include "game/run/gate.h"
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
  // What an attempt changes: hits left on targets, gates passed, planks paid, the finish, the windows.
  std::map<std::string, int> targetHealth, plankIndex;
  std::map<std::string, bool> gateTriggered;
  bool finished = false, gameOver = false, gameWon = false;
  // Every object's path, active flag and local position, in tree order.
  std::vector<std::pair<std::string, glm::vec4>> poses;
  std::string save;  // the saved record but its time stamps
  bool operator==(const LevelState&) const = default;
};

void Count(const engine::GameObject& g, const std::string& path, LevelState& s) {
  ++s.objects;
  if (g.activeInHierarchy()) ++s.active;
  s.components += g.components().size();
  s.poses.emplace_back(path, glm::vec4(g.transform().localPosition(), g.activeSelf() ? 1 : 0));
  for (const auto& c : g.components()) ++s.byType[typeid(*c).name()];
  for (const auto& child : g.children()) Count(*child, path + "/" + child->name(), s);
}

void AttemptState(const Level& level, LevelState& s) {
  for (const auto& child : level.gameObject().children()) {
    if (auto* target = child->GetComponent<DropBase>()) s.targetHealth[child->name()] = target->health;
    if (auto* gate = child->GetComponentInChildren<Gate>(true)) s.gateTriggered[child->name()] = gate->triggered;
    if (auto* bridge = child->GetComponent<BridgeObstacle>()) s.plankIndex[child->name()] = bridge->plankIndex;
  }
  s.finished = level.isFinish;
  s.gameOver = GameUIManager::Instance->gameOverWindow->activeSelf();
  s.gameWon = GameUIManager::Instance->gameWinWindow->activeSelf();
}

LevelState Snapshot(engine::Engine& e) {
  LevelState s;
  for (const auto& root : e.activeScene().rootObjects()) Count(*root, root->name(), s);
  AttemptState(*Level::Instance, s);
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
  out << ", targets:";
  for (const auto& [name, health] : s.targetHealth) out << " " << name << "=" << health;
  out << ", gates:";
  for (const auto& [name, passed] : s.gateTriggered) out << " " << name << "=" << passed;
  out << ", planks:";
  for (const auto& [name, paid] : s.plankIndex) out << " " << name << "=" << paid;
  out << ", finished " << s.finished << ", game over " << s.gameOver << ", won " << s.gameWon;
  out << ", placed:";
  for (const auto& [name, at] : s.placed) out << " " << name << "(" << at.x << "," << at.z << ")";
  return out << ", save " << s.save;
}

// Where the level's parts stand along the track.
std::vector<glm::vec3> PositionsOf(const char* prefix) {
  std::vector<glm::vec3> out;
  for (const auto& child : Level::Instance->gameObject().children())
    if (child->name().rfind(prefix, 0) == 0) out.push_back(child->transform().position());
  return out;
}

struct RetryTest : scenetest::GameSceneTest {
  // The game scene loaded from a copy of the content that the test may edit between attempts.
  void LoadFromCopy(const test::TempDir& content) {
    std::filesystem::copy(e.resources.root(), content.path(), std::filesystem::copy_options::recursive);
    e.resources.SetRoot(content.path());
    WithSave([] {});
    e.LoadScene(GAME_SCENE);
  }
  // Plays a second of the run, loses it and presses Retry; the new scene is up after one frame.
  void LoseAndRetry() {
    GameManager::Instance->PlayButton();
    runner.RunSeconds(1.0);
    Player::Self->Die();
    PressRetry();
  }
  void PressRetry() {
    runner.RunSeconds(0.4);
    ASSERT_TRUE(GameUIManager::Instance->gameOverWindow->activeSelf());
    engine::Ref<Level> beaten = Level::Instance;
    GameManager::Instance->RetryButton();
    runner.Step();
    ASSERT_FALSE(beaten);
    ASSERT_TRUE(Level::Instance);
  }
  // An attempt that changes all it can before the end: volleys into the targets, every gate run
  // through, wood to pay the bridges' planks, and a loss a few steps before the finish line.
  void PlayFarAndLose() {
    GameManager::Instance->PlayButton();
    runner.RunSeconds(1.0);
    // Into the lane of the first target, far enough ahead to shoot at it without running into it.
    const std::vector<glm::vec3> targets = PositionsOf("Target");
    const glm::vec3 target =
        *std::min_element(targets.begin(), targets.end(), [](glm::vec3 a, glm::vec3 b) { return a.z < b.z; });
    PlaceCharacter(target.x, target.z - 14.0f);
    runner.RunSeconds(1.0);
    for (const glm::vec3& gate : PositionsOf("Gate")) {
      PlaceCharacter(gate.x, gate.z - 1.5f);
      runner.RunSeconds(0.3);
    }
    InventoryManager::Instance->AddWood(200);
    for (const auto& child : Level::Instance->gameObject().children())
      if (auto* bridge = child->GetComponent<BridgeObstacle>(); bridge && bridge->plankIndex == 0) {
        PlaceCharacter(0, bridge->NextPlankZ() - 1.0f);
        runner.RunSeconds(0.5);
      }
    PlaceCharacter(0, Level::Instance->GetFinishTransform()->transform().position().z - 4.0f);
    runner.RunSeconds(0.1);
    Player::Self->Die();
  }
  // The level as a fresh load of the scene builds it from the save as it stands.
  LevelState FreshLoad() {
    e.LoadScene(GAME_SCENE);
    runner.Step();
    return Snapshot(e);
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

TEST_F(RetryTest, AnAttemptThatChangedEverythingIsUndoneByTheRetry) {
  WithSave([] {
    for (int i = 1; i < 4; ++i) PlayerSave::NextLevel();  // level 4: gates, a bridge, a coin
  });
  const PlayerSaveData save = PlayerSave::saveData;
  const LevelState fresh = FreshLoad();

  for (int retry = 0; retry < 2; ++retry) {  // two in a row: the second undoes an attempt on a retried level
    PlayFarAndLose();
    const LevelState played = Snapshot(e);
    // The attempt did reach all it should undo; otherwise the comparison below proves little.
    ASSERT_NE(played.targetHealth, fresh.targetHealth) << "no target was hit";
    ASSERT_NE(played.gateTriggered, fresh.gateTriggered) << "no gate was passed";
    ASSERT_NE(played.plankIndex, fresh.plankIndex) << "no plank was paid";
    ASSERT_GT(played.player.z, Level::Instance->GetFinishTransform()->transform().position().z - 6.0f)
        << "lost before the finish was near";
    PressRetry();
    PlayerSave::saveData.PlayerStats = save.PlayerStats;
    EXPECT_EQ(Snapshot(e), fresh) << "retry " << retry;
  }
}

// What the level build reads from the save changed between the loss and the retry: the retry builds
// what a fresh load of the changed save builds.
TEST_F(RetryTest, AnUpgradeBoughtBeforeTheRetryIsBuiltIn) {
  WithSave([] {
    for (int i = 1; i < 4; ++i) PlayerSave::NextLevel();
    PlayerSave::AddMoney(500);
  });
  e.LoadScene(GAME_SCENE);
  runner.Step();
  const float damageBefore = Player::Self->damage;
  PlayFarAndLose();
  PlayerSave::NextDamageLevel();
  PlayerSave::NextFireRateLevel();
  PressRetry();
  const PlayerSaveData save = PlayerSave::saveData;
  const LevelState retried = Snapshot(e);
  const float damageAfter = Player::Self->damage;
  EXPECT_GT(damageAfter, damageBefore);

  PlayerSave::saveData = save;
  const LevelState fresh = FreshLoad();
  EXPECT_EQ(retried, fresh);
  EXPECT_EQ(Player::Self->damage, damageAfter);
}

TEST_F(RetryTest, SoundsAreKeptAcrossARetryUntilTheirFileChanges) {
  test::TempDir content{"td_content"};
  LoadFromCopy(content);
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
  LoadFromCopy(content);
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
