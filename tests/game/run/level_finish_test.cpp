// The level root: building it after load (floors, island of the biome, bridge price), the finish line
// crossed by the running character, and the island bridge after it, which advances the saved level.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/economy/bonus_sign.h"
#include "game/economy/island.h"
#include "game/economy/upgradable_data.h"
#include "game/motion/move_ui_to_target.h"
#include "game/motion/move_ui_to_vector.h"
#include "game/run/run_progress_bar.h"
#include "game/run/game_bridge.h"
#include "game/run/level.h"
#include "game/scenes/island_loader.h"
#include "run_fixture.h"

namespace runtest {
namespace {

// Builds a small level by hand on top of the shared run fixture and checks it from loading to the
// island bridge. The fixture's constructor writes one island file into a temporary folder, then
// makes the screen, the managers and the level root. The tests call InitLevel for the biome they
// need, RunPastTheFinish to reach the line, and then read the outcome from the level, its island,
// the save and the animator. Distances are along z: the line at 6, the island at 14 and the end of
// its bridge at 22.
constexpr float kFinishZ = 6.0f;
constexpr float kSpawnZ = 14.0f;
// The island text below is plain JSON and cannot refer to these constants, so its 4 planks and its
// length of 8 must be changed together with them.
constexpr int kIslandPlanks = 4;
constexpr float kBridgeLength = 8.0f;

// An island file as the level content ships them: a bridge from the spawn point onto the ground.
const char* const kIslandFile = R"({
  "bridge": { "from": 0, "to": 8, "planks": 4 },
  "grounds": [ { "center": [0, 0, 20], "size": [20, 1, 20] } ]
})";

class LevelScene : public RunScene {
 protected:
  LevelScene() {
    // mkdtemp writes the folder's final name over the X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/td_level_XXXXXX";
    content_ = mkdtemp(pattern);
    std::filesystem::create_directories(content_ + "/Islands");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader can read it.
    std::ofstream(content_ + "/Islands/Island_Hills.json") << kIslandFile;
    engine.resources.SetRoot(content_);
    // Island and Level each have a static Instance that outlives a scene, so both are reset before
    // this scene makes its own.
    Island::ResetForTests();
    Level::ResetForTests();

    // The character's origin at its feet, as on the level's floor.
    controller->center = {0.0f, kCapsuleHeight * 0.5f, 0.0f};
    character->transform().SetPosition({0.0f, 0.0f, 0.0f});
    AddWoodBox(AddGameUIManager());
    AddGameManager();
    LoadSave();
    MainCamera(character, {0.0f, 8.0f, -10.0f}, 6.0f);
    AddFreeMovement();
    // The level is built here but not initialised: tests first choose the biome, the saved level
    // or the content root, then call InitLevel.
    level = engine.Instantiate([&] { return &BuildLevel(); });
    Frames(1);
  }
  ~LevelScene() override {
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(content_, ignored);
  }

  // The wood counter's box on the screen, which the finish slides to the top centre and doubles; the
  // run progress bar, which it slides away; the biome progress picture, which the island's signs fill.
  void AddWoodBox(GameUIManager& ui) {
    auto& canvas = engine.CreateObject("Screen");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& parent = engine::ui::CreateUiObject(canvas, "WoodBoxParent");
    parent.SetSizeDelta({1080.0f, 1920.0f});
    auto& box = engine::ui::CreateUiObject(canvas, "WoodBox");
    box.SetSizeDelta({300.0f, 100.0f});
    auto& target = engine::ui::CreateUiObject(parent.gameObject(), "WoodBoxTarget");
    // Both anchors sit at the middle of the parent's top edge, so the target lies 150 units below
    // that edge.
    target.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    target.SetAnchoredPosition({0.0f, -150.0f});
    auto& value = box.gameObject().AddComponent<ValueUI>();
    value.valueText =
        &engine::ui::CreateUiObject(box.gameObject(), "Text").gameObject().AddComponent<engine::ui::Text>();
    value.iconT = &engine::ui::CreateUiObject(box.gameObject(), "Icon").gameObject();
    box.gameObject().AddComponent<MoveUIToTarget>().target = &target;
    ui.biomeImageFiller =
        &engine::ui::CreateUiObject(canvas, "BiomeFiller").gameObject().AddComponent<engine::ui::Image>();
    ui.woodBox = &box.gameObject();
    auto& bar = engine::ui::CreateUiObject(canvas, "ProgressBar");
    // The bar starts at 1800 and its mover aims at 2200, so reading 2200 after the finish proves
    // that the slide ran to its end.
    bar.SetAnchoredPosition({0.0f, 1800.0f});
    bar.gameObject().AddComponent<MoveUIToVector>().targetPosition = {0.0f, 2200.0f, 0.0f};
    progressBar = &bar.gameObject().AddComponent<RunProgressBar>();
    progressBar->ManagedAwake();
    ui.woodBoxParent = &parent.gameObject();
  }

  Level& BuildLevel() {
    auto& root = engine.CreateObject("Level");
    root.SetLayer(game::Layers::Finish);
    auto& line = root.AddComponent<engine::physics::BoxCollider>();
    line.isTrigger = true;
    line.size = {7.6f, 3.0f, 0.5f};
    // The box is 3 high and centred at 1.5, so it stands on the floor. It covers z 5.75 to 6.25
    // and x -3.8 to 3.8, the full width the character can steer across.
    line.center = {0.0f, 1.5f, kFinishZ};
    auto& l = root.AddComponent<Level>();
    // Twelve wood over the test island's 4 planks is 3 per plank with no remainder, which the
    // payment tests rely on.
    l.WoodNeededForNextLevel = 12;
    l.makeIsland = &InstantiateIslandFor;
    auto child = [&](const char* name, glm::vec3 at) -> engine::GameObject& {
      auto& object = root.CreateChild(name);
      object.transform().SetLocalPosition(at);
      return object;
    };
    l.triggerObj = &child("FinishLine", {0.0f, 0.0f, kFinishZ});
    l.finishT = &child("Finish", {0.0f, 0.0f, kFinishZ});
    l.islandSpawnPoint = &child("IslandSpawnPoint", {0.0f, 0.0f, kSpawnZ});
    auto floor = [&](const char* name) -> engine::GameObject& {
      auto& object = child(name, {0.0f, 0.0f, 0.0f});
      // The renderer is given no material here, so finding the ground material on it later shows
      // that InitMe put it there.
      object.AddComponent<engine::render::MeshRenderer>();
      return object;
    };
    l.runFloor = &floor("RunFloor");
    l.otherFloors = {&floor("Floor1"), &floor("Floor2")};
    for (const char* name : {"Fireworks1", "Fireworks2"})
      l.finishPS.emplace_back(&child(name, {0.0f, 0.0f, kFinishZ}).AddComponent<engine::render::ParticleSystem>());
    return l;
  }

  void InitLevel(BiomeType biome = BiomeType::Hills) {
    level->InitMe(ground, biome);
    Frames(1);
  }
  // Runs from the start past the finish line.
  void RunPastTheFinish() {
    StartRun();
    // The second condition ends the wait at z 8 if the finish never registers, so a failure shows
    // up in the caller's checks and not as a long run.
    runner.RunUntil([&] { return level->isFinish || CharacterZ() > kFinishZ + 2.0f; }, 300);
    Frames(2);
  }
  // Both pointers are followed unchecked, so use this only after InitLevel has placed an island.
  GameBridge& Bridge() { return *level->island->bridge; }

  engine::render::MaterialPtr ground = std::make_shared<engine::render::Material>("HillsGround", glm::vec4(0, 1, 0, 1));
  Level* level = nullptr;
  RunProgressBar* progressBar = nullptr;

 private:
  std::string content_;
};

TEST_F(LevelScene, InitMeLaysTheGroundPlacesTheIslandAndPricesItsBridge) {
  InitLevel();
  EXPECT_EQ(level->runFloor->GetComponent<engine::render::MeshRenderer>()->sharedMaterial(), ground);
  for (auto& floor : level->otherFloors)
    EXPECT_EQ(floor->GetComponent<engine::render::MeshRenderer>()->sharedMaterial(), ground);
  EXPECT_EQ(Level::Instance.get(), level);
  // InitMe also hands the spawn point to the character's finish animation, which later walks
  // there.
  EXPECT_EQ(finishAnimation->target.get(), level->islandSpawnPoint.get());

  ASSERT_TRUE(level->island);
  EXPECT_EQ(level->island.get(), Island::Instance.get());
  const glm::vec3 at = level->island->transform().position();
  EXPECT_FLOAT_EQ(at.z, kSpawnZ);
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  EXPECT_EQ(Bridge().totalWoodNeeded, 12);
  EXPECT_EQ(Bridge().woodPerPlank, 12 / kIslandPlanks);
  EXPECT_EQ(Bridge().woodNeedText->valueText->text, "12");
  // The test island has nothing to unlock, so this also fixes the result for a count of zero: 0,
  // where dividing 0 by 0 would give NaN and fail.
  EXPECT_FLOAT_EQ(level->island->GetFillAmount(), 0.0f);
  EXPECT_EQ(level->GetFinishTransform(), level->finishT.get());
}

// Only the Hills island exists here: another biome's island is told and the Hills one stands in;
// without any island file the built-in island (two item signs) does.
TEST_F(LevelScene, AnIslandThatCannotBeBuiltIsToldAndAnotherStandsIn) {
  // The capture has to exist before InitLevel, because the message is logged while the island is
  // being built.
  engine::LogCapture log;
  InitLevel(BiomeType::Desert);
  EXPECT_TRUE(log.Contains("Islands/Island_Desert"));
  EXPECT_TRUE(engine.notices.Posted("content.island.Islands/Island_Desert"));
  ASSERT_TRUE(level->island);
  EXPECT_FLOAT_EQ(level->island->transform().position().z, kSpawnZ);
  EXPECT_EQ(Bridge().totalWoodNeeded, 12);
  EXPECT_EQ(level->island->UnlocksCount, 0);

  std::filesystem::remove(engine.resources.root() + "/Islands/Island_Hills.json");
  // The old reference is dropped so that the check after InitLevel can only pass on a newly
  // assigned island.
  level->island = nullptr;
  InitLevel(BiomeType::Desert);
  ASSERT_TRUE(level->island);
  // The notice for Hills shows the order of the fallbacks: Desert is tried, then Hills, and the
  // built-in island comes last.
  EXPECT_TRUE(engine.notices.Posted("content.island.Islands/Island_Hills"));
  EXPECT_EQ(level->island->UnlocksCount, 2);
  EXPECT_TRUE(level->island->bonusWood);
  EXPECT_EQ(Bridge().totalWoodNeeded, 12);
}

TEST_F(LevelScene, EveryShippedIslandIsPlacedAtTheSpawnPointWithItsBridgePriced) {
  // Replaces the temporary folder with the real content, so this test depends on the shipped
  // island files.
  engine.resources.SetRoot(engine::Resources::DefaultRoot());
  for (BiomeType biome : {BiomeType::Hills, BiomeType::Desert, BiomeType::Snow, BiomeType::Forest}) {
    SCOPED_TRACE(Level::IslandPath(biome));
    engine::LogCapture log;
    level->island = nullptr;
    InitLevel(biome);
    ASSERT_TRUE(level->island);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
    EXPECT_FLOAT_EQ(level->island->transform().position().z, kSpawnZ);
    // Stops the test here on an empty bridge, since the plank count is a divisor two lines further
    // down.
    ASSERT_FALSE(Bridge().woodenPlanks.empty());
    EXPECT_EQ(Bridge().totalWoodNeeded, 12);
    // Whole-number division would price planks at 0 once there are more than 12 of them, so the
    // lowest price is 1. For example, 5 planks cost 2 each and 20 planks cost 1 each.
    EXPECT_EQ(Bridge().woodPerPlank, std::max(1, 12 / static_cast<int>(Bridge().woodenPlanks.size())));
    // Each island goes before the next biome is loaded; otherwise they would pile up at the same
    // spawn point.
    engine::Destroy(&level->island->gameObject());
    Frames(1);
  }
}

// What an unlocked item calls through the level: the island's bonus sign of that kind shows the
// flat bonus just saved on top of its level's value.
TEST_F(LevelScene, UnlockedBonusesReachTheIslandsBonusSigns) {
  InitLevel();
  auto sign = [&](BonusType type) -> BonusSign& {
    auto& object = level->island->gameObject().CreateChild(std::string(EnumName(type)));
    auto& b = object.AddComponent<BonusSign>();
    auto data = std::make_shared<UpgradableData>();
    data->UpgradeType = type;
    data->BaseValue = 10;
    b.data = data;
    auto& value = object.AddComponent<ValueUI>();
    value.valueText = &object.CreateChild("Text").AddComponent<engine::ui::Text>();
    b.valueUI = &value;
    return b;
  };
  level->island->bonusOfflineEarnings = &sign(BonusType::OfflineEarnings);
  level->island->bonusWood = &sign(BonusType::BonusWood);
  // The bonuses already in the save are read first, so the expected texts hold whatever values the
  // save starts with.
  const int offlineBefore = PlayerSave::GetOfflineEarningsBonus();
  const int woodBefore = PlayerSave::GetStartWoodBonus();

  PlayerSave::IncreaseOfflineEarnings(5);
  // The level's call adds nothing itself; it refreshes the sign from the save, so the save must be
  // raised first. With no earlier bonus the sign reads 10 + 0 + 5, "15/h".
  level->IncreaseOfflineEarnings();
  EXPECT_EQ(level->island->bonusOfflineEarnings->valueUI->valueText->text,
            std::to_string(10 + offlineBefore + 5) + "/h");
  // Still empty: refreshing one kind of bonus leaves the other sign alone.
  EXPECT_EQ(level->island->bonusWood->valueUI->valueText->text, "");

  PlayerSave::IncreaseStartWoodBonus(3);
  level->IncreaseStartWood();
  EXPECT_EQ(level->island->bonusWood->valueUI->valueText->text, std::to_string(10 + woodBefore + 3));
}

// The paths carry no extension and no root. The fixture's file name and the notice keys checked
// above follow the same pattern.
TEST(LevelPaths, IslandTemplatesAreNamedAfterTheBiome) {
  EXPECT_EQ(Level::IslandPath(BiomeType::Hills), "Islands/Island_Hills");
  EXPECT_EQ(Level::IslandPath(BiomeType::Desert), "Islands/Island_Desert");
  EXPECT_EQ(Level::IslandPath(BiomeType::Snow), "Islands/Island_Snow");
  EXPECT_EQ(Level::IslandPath(BiomeType::Forest), "Islands/Island_Forest");
}

TEST_F(LevelScene, TheFinishLineEndsTheRunOnceWithFireworks) {
  InitLevel();
  SetWood(20);
  RunPastTheFinish();
  EXPECT_TRUE(level->isFinish);
  EXPECT_FALSE(level->triggerObj->activeSelf());
  EXPECT_FALSE(Running());
  EXPECT_EQ(Sounds("Firework"), 1u);
  for (auto& ps : level->finishPS) EXPECT_TRUE(ps->isPlaying());
  // The run's display gives way: the wood box goes to the top centre, a little larger (never so
  // large that it hides the island bridge's sign).
  auto& box = *GameUIManager::Instance->woodBox;
  EXPECT_EQ(box.parent(), GameUIManager::Instance->woodBoxParent.get());
  // A full second lets both slides finish, as the scale and the height are compared with their end
  // values.
  runner.RunSeconds(1.0);
  EXPECT_FLOAT_EQ(box.transform().localScale().x, GameUIManager::FINISH_WOOD_BOX_SCALE);
  EXPECT_FLOAT_EQ(progressBar->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y, 2200.0f);
  // About 1.2 seconds have passed since the finish, still inside the 1.5 second pose, so the turn
  // towards the island has not begun.
  Frames(10);
  EXPECT_EQ(animator->currentStateName(), "Finished");

  // Through the line again, by hand: nothing more.
  controller->SetEnabled(true);
  controller->Move({0.0f, 0.0f, -4.0f});
  Frames(2);
  controller->Move({0.0f, 0.0f, 4.0f});
  Frames(2);
  EXPECT_EQ(Sounds("Firework"), 1u);
}

TEST_F(LevelScene, OnlyTheCharacterCrossesTheFinishLine) {
  InitLevel();
  // Something else on the character's layer, with no Player.
  auto& other = engine.CreateObject("Other");
  // Sharing the character's layer means that a check of the layer alone would let this object
  // finish the run.
  other.SetLayer(game::Layers::Player);
  other.transform().SetPosition({2.0f, 0.0f, 0.0f});
  auto& cc = other.AddComponent<engine::physics::CharacterController>();
  cc.center = {0.0f, 1.0f, 0.0f};
  Frames(1);
  // Forty steps of 0.25 carry it from z 0 to 10. Each step is shorter than the trigger's depth of
  // 0.5, so it cannot jump over the line unnoticed.
  for (int i = 0; i < 40; ++i) {
    cc.Move({0.0f, 0.0f, 0.25f});
    Frames(1);
  }
  EXPECT_GT(other.transform().position().z, kFinishZ + 1.0f);
  EXPECT_FALSE(level->isFinish);
  EXPECT_TRUE(level->triggerObj->activeSelf());
  EXPECT_EQ(Sounds("Firework"), 0u);

  // The stranger must not have used the line up: the real character still finishes, with a single
  // firework sound.
  RunPastTheFinish();
  EXPECT_TRUE(level->isFinish);
  EXPECT_EQ(Sounds("Firework"), 1u);
}

// The pair holds the saved level before the crossing and the one expected after it.
class IslandBridgeLevel : public LevelScene, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(IslandBridgeLevel, CrossingTheIslandBridgeAdvancesTheLevelUpTo45) {
  const auto [before, after] = GetParam();
  PlayerSave::saveData.Level = before;
  InitLevel();
  SetWood(20);
  RunPastTheFinish();
  // Finish pose, turn, walk to the spawn point, walk over the bridge; a second after the last plank
  // the free walk starts and the next-level button is shown.
  ASSERT_TRUE(runner.RunUntil([&] { return NextLevelButtonShown(); }, 60 * 12));
  EXPECT_EQ(Bridge().plankIndex, kIslandPlanks);
  EXPECT_EQ(Wood(), 20 - 12);
  EXPECT_EQ(PlayerSave::GetLevel(), after);
  EXPECT_GT(CharacterZ(), kSpawnZ + kBridgeLength);
}

// The pairs cover an ordinary step, the step that reaches the cap, and the cap itself, where the
// level stays at 45.
INSTANTIATE_TEST_SUITE_P(Levels, IslandBridgeLevel,
                         testing::Values(std::make_pair(7, 8), std::make_pair(44, 45), std::make_pair(45, 45)));

TEST_F(LevelScene, AnIslandPlankThatCannotBePaidStopsTheWalk) {
  PlayerSave::saveData.Level = 7;
  InitLevel();
  SetWood(5);  // one plank of 3, then 2 left
  RunPastTheFinish();
  // Long enough for a paid walk to have crossed the bridge and shown the button, so its absence
  // below is not a matter of waiting too briefly.
  runner.RunSeconds(8.0);
  EXPECT_EQ(Bridge().plankIndex, 1);
  EXPECT_EQ(Wood(), 2);
  EXPECT_EQ(PlayerSave::GetLevel(), 7);
  EXPECT_FALSE(NextLevelButtonShown());
  EXPECT_TRUE(GameOverShown());
  EXPECT_EQ(animator->currentStateName(), "Defeated");
  EXPECT_FALSE(animator->GetBool("Moving"));
  const float stoppedAt = CharacterZ();
  // Planks are 2 units long, so the bound is 14 + 4 = 18, the end of the second plank, the one
  // that could not be paid.
  EXPECT_LT(stoppedAt, kSpawnZ + 2.0f * kBridgeLength / kIslandPlanks);
  runner.RunSeconds(1.0);
  EXPECT_FLOAT_EQ(CharacterZ(), stoppedAt);
}

}  // namespace
}  // namespace runtest
