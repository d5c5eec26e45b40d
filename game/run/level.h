#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/contact.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/save/save_types.h"

class Island;

// The root of a level: the floors, the finish line (its trigger collider sits on this object), and the
// island of the biome placed at the spawn point after load.
class Level : public engine::Component, public engine::physics::ContactListener {
 public:
  static engine::Ref<Level> Instance;

  int WoodNeededForNextLevel = 0;
  engine::Ref<engine::GameObject> finishT;
  engine::Ref<engine::GameObject> triggerObj;
  engine::Ref<engine::GameObject> islandSpawnPoint;
  engine::Ref<engine::GameObject> runFloor;
  std::vector<engine::Ref<engine::GameObject>> otherFloors;
  std::vector<engine::Ref<engine::render::ParticleSystem>> finishPS;
  engine::Ref<Island> island;
  // Builds the biome's island from its file; the scene composition that builds the level sets it.
  engine::GameObject& (*makeIsland)(engine::Engine& engine, BiomeType biome) = nullptr;
  bool isFinish = false;

  // After load: the biome's ground, the island and its bridge price.
  void InitMe(engine::render::MaterialPtr pMat, BiomeType pBiome);
  engine::GameObject* GetFinishTransform() const { return finishT.get(); }
  // An unlocked item raised a flat bonus: the island's bonus sign shows the new value.
  void IncreaseOfflineEarnings();
  void IncreaseStartWood();
  void OnTriggerEnter(engine::physics::Collider& other) override;

  // "Islands/Island_" and the biome's name.
  static std::string IslandPath(BiomeType pBiome);
  static void ResetForTests() { Instance = nullptr; }

 private:
  void SetFloorMaterial(engine::GameObject* pFloor, const engine::render::MaterialPtr& pMat);
  Island& SpawnIsland(BiomeType pBiome);
};
