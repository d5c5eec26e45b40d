/*
 * Sets up a loaded level and ends the run at the finish line. InitMe paints the floors, publishes
 * the level through Instance, points the character's finish animation at the spawn point, then
 * builds the biome's island there and gives its bridge the wood price. The two Increase methods
 * work on that island, so they need InitMe first. The trigger handler stops the character, plays
 * the effects and tells the screen that the run is over.
 */
#include "game/run/level.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/audio_manager.h"
#include "game/core/singleton.h"
#include "game/economy/bonus_sign.h"
#include "game/economy/island.h"
#include "game/run/game_bridge.h"
#include "game/run/player.h"
#include "game/run/player_finish_animation.h"
#include "game/run/player_movement.h"
#include "game/widgets/game_screen.h"

engine::Ref<Level> Level::Instance;

namespace {
const char* BiomeName(BiomeType pBiome) {
  switch (pBiome) {
    case BiomeType::Hills: return "Hills";
    case BiomeType::Desert: return "Desert";
    case BiomeType::Snow: return "Snow";
    case BiomeType::Forest: return "Forest";
  }
  return "";
}
}  // namespace

// Desert gives "Islands/Island_Desert".
std::string Level::IslandPath(BiomeType pBiome) { return std::string("Islands/Island_") + BiomeName(pBiome); }

void Level::SetFloorMaterial(engine::GameObject* pFloor, const engine::render::MaterialPtr& pMat) {
  auto& floor = Require(pFloor, "a floor", "Level.InitMe");
  Require(floor.GetComponent<engine::render::MeshRenderer>(), "the floor's MeshRenderer", "Level.InitMe")
      .SetMaterial(pMat);
}

void Level::InitMe(engine::render::MaterialPtr pMat, BiomeType pBiome) {
  SetFloorMaterial(runFloor.get(), pMat);
  for (auto& floor : otherFloors) SetFloorMaterial(floor.get(), pMat);
  Instance = this;

  // Self is set in Player::ManagedAwake, so the character must have awoken before the level is set
  // up.
  auto& player = Require(Player::Self, "Player.Self", "Level.InitMe");
  Require(player.GetComponent<PlayerFinishAnimation>(), "Player.Self's PlayerFinishAnimation", "Level.InitMe")
      .SetTargets(islandSpawnPoint.get());

  island = &SpawnIsland(pBiome);
  // The bridge is given the price here, so WoodNeededForNextLevel must hold its final value before
  // InitMe is called.
  Require(island->bridge, "island.bridge", "Level.InitMe").InitMe(WoodNeededForNextLevel);
}

Island& Level::SpawnIsland(BiomeType pBiome) {
  auto& spawn = Require(islandSpawnPoint, "islandSpawnPoint", "Level.InitMe");
  engine::GameObject& root = Require(makeIsland, "makeIsland", "Level.InitMe")(engine(), pBiome);
  // Just the position is taken from the spawn point; rotation and scale stay as makeIsland left
  // them.
  root.transform().SetPosition(spawn.transform().position());
  return Require(root.GetComponent<Island>(), "the island template's Island", "Level.InitMe");
}

void Level::IncreaseOfflineEarnings() {
  auto& i = Require(island, "island", "Level.IncreaseOfflineEarnings");
  Require(i.bonusOfflineEarnings, "island.bonusOfflineEarnings", "Level.IncreaseOfflineEarnings").Calculate();
}

void Level::IncreaseStartWood() {
  auto& i = Require(island, "island", "Level.IncreaseStartWood");
  Require(i.bonusWood, "island.bonusWood", "Level.IncreaseStartWood").Calculate();
}

void Level::OnTriggerEnter(engine::physics::Collider& other) {
  if (isFinish) return;
  // Raised before the work below, so a further contact returns at the top and the finish is not
  // reported twice.
  isFinish = true;
  auto* player = other.gameObject().GetComponent<Player>();
  if (!player) {
    isFinish = false;  // only the character crosses the finish line
    return;
  }
  const char* caller = "Level.OnTriggerEnter";
  Require(triggerObj, "triggerObj", caller).SetActive(false);
  Require(player->movement, "the player's movement", caller).RunCompleted();
  Require(AudioManager::Instance, "AudioManager.Instance", caller).PlayFireworksSFX();
  for (auto& ps : finishPS) Require(ps, "finishPS", caller).Play();
  Require(IGameScreen::Current(), "GameUIManager.Instance", caller).FinishRun();
}
