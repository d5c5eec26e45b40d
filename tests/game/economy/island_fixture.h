#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/bonus_sign.h"
#include "game/economy/island.h"
#include "game/economy/offline_earnings_window.h"
#include "game/economy/unlockable_initializer.h"
#include "game/economy/unlockable_sign.h"
#include "game/localisation/translation_manager.h"
#include "game/motion/circle_vfx.h"
#include "game/run/level.h"
#include "game/scenes/island_loader.h"
#include "game/ui/game_ui_manager.h"
#include "game/widgets/value_ui.h"
#include "tests/game/run/run_fixture.h"

namespace islandtest {

// One item sign of a test island file.
struct Item {
  int id;
  const char* bonus;  // "BonusWood" or "OfflineEarnings"
  int price;
  int reward;
  glm::vec3 at;
};

// The data of both bonus signs; the signs stand far off to the sides, out of the walks.
struct Bonuses {
  std::string wood =
      R"({"BaseCost": 20, "CostMultiplier": 10, "BaseValue": 0, "ValueMultiplier": 2, "position": [-30, 0, 0]})";
  std::string offline =
      R"({"BaseCost": 30, "CostMultiplier": 15, "BaseValue": 0, "ValueMultiplier": 5, "position": [30, 0, 0]})";
};

// The run scene with an island built from a file of the test's own: the screen manager with the
// biome picture and both offline windows, the unlock effect, a fresh save loaded from the empty
// data folder, and the wall clock pinned.
class IslandScene : public runtest::RunScene {
 protected:
  IslandScene() {
    engine.PinClock(std::chrono::system_clock::now());
    char pattern[] = "/tmp/td_island_XXXXXX";
    content_ = mkdtemp(pattern);
    std::filesystem::create_directories(content_ + "/Islands");
    std::filesystem::create_directory_symlink(engine::Resources::DefaultRoot() + "/Animations",
                                              content_ + "/Animations");
    engine.resources.SetRoot(content_);
    Island::ResetForTests();
    TranslationManager::ResetForTests();
    AddGameManager();  // the empty wood counter saves through it
    ui = &AddGameUIManager();
    auto& filler = engine.CreateObject("BiomeFiller").AddComponent<engine::ui::Image>();
    filler.SetFillAmount(0);
    ui->biomeImageFiller = &filler;
    auto& offline = engine.CreateObject("OfflineWindow");
    offline.SetActive(false);
    ui->offlineWindow = &offline;
    auto& earned = engine.CreateObject("OfflineEarningsWindow");
    earnedWindow = &earned.AddComponent<OfflineEarningsWindow>();
    earnedWindow->earningsText = &earned.AddComponent<engine::ui::Text>();
    earned.SetActive(false);
    ui->offlineEarningsWindow = earnedWindow;
    auto& circle = engine.CreateObject("CircleVFX");
    sparks = &circle.AddComponent<engine::render::ParticleSystem>();
    circle.AddComponent<CircleVFX>();
    LoadSave();
  }
  ~IslandScene() override {
    TranslationManager::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(content_, ignored);
  }

  static std::string IslandFile(const std::vector<Item>& items, const Bonuses& bonuses = {}, int unlocks = -1,
                                int total = -1) {
    std::string signs;
    int sum = 0;
    for (const auto& i : items) {
      if (!signs.empty()) signs += ",";
      signs += "{\"myID\": " + std::to_string(i.id) + ", \"bonusType\": \"" + i.bonus +
               "\", \"price\": " + std::to_string(i.price) + ", \"rewardAmount\": " + std::to_string(i.reward) +
               ", \"position\": [" + std::to_string(i.at.x) + ", " + std::to_string(i.at.y) + ", " +
               std::to_string(i.at.z) + "]}";
      sum += i.price;
    }
    return R"({"bridge": {"from": 1, "to": 9, "planks": 4}, "grounds": [{"center": [0, 0, 21], "size": [22, 1, 24]}],)"
           "\"UnlocksCount\": " +
           std::to_string(unlocks < 0 ? static_cast<int>(items.size()) : unlocks) +
           ", \"totalWoodForNextBiome\": " + std::to_string(total < 0 ? sum : total) + ", \"signs\": [" + signs +
           "], \"bonusWood\": " + bonuses.wood + ", \"bonusOfflineEarnings\": " + bonuses.offline + "}";
  }
  void WriteIsland(BiomeType biome, const std::string& text) {
    std::ofstream(content_ + "/" + Level::IslandPath(biome) + ".json") << text;
  }
  // Builds the saved biome's island at the origin and runs the signs' start steps.
  Island& BuildIsland(const std::vector<Item>& items, const Bonuses& bonuses = {}) {
    WriteIsland(PlayerSave::GetCurrentBiome(), IslandFile(items, bonuses));
    engine::GameObject* root = InstantiateIsland(engine, PlayerSave::GetCurrentBiome());
    EXPECT_NE(root, nullptr);
    Frames(1);
    return *Island::Instance;
  }
  UnlockableSign& Sign(int id) const {
    return *Island::Instance->gameObject()
                .FindChild("Unlockable_ID_" + std::to_string(id))
                ->GetComponent<UnlockableSign>();
  }
  static std::string Shown(const engine::Ref<ValueUI>& value) { return value->valueText->text; }
  static std::string Shown(ValueUI& value) { return value.valueText->text; }
  int Wood() const { return inventory->GetWood(); }
  void SetWood(int amount) {
    inventory->ForceRemoveWood(inventory->GetWood());
    inventory->AddWood(amount);
  }

  // Walks the character through its controller at 6 m/s along x until it stands at `x`; `eachFrame`
  // runs after every frame.
  template <typename Fn>
  void WalkAlongXTo(float x, Fn eachFrame) {
    constexpr float kSpeed = 6.0f;
    while (character->transform().position().x < x - 1e-3f) {
      const float step = std::min(x - character->transform().position().x, kSpeed * runner.frameSeconds());
      controller->Move({step, 0.0f, 0.0f});
      runner.Step();
      eachFrame();
    }
  }
  void WalkAlongXTo(float x) {
    WalkAlongXTo(x, [] {});
  }

  // The last-save time as `ago` before now.
  static void LastSavedAgo(std::chrono::minutes ago) {
    const DateTime now = PlayerSave::Now();
    PlayerSave::saveData.LastSaveDate =
        *DateTime::FromTicks(now.ticks() - ago.count() * 60 * DateTime::TICKS_PER_SECOND, now.kind());
  }

  std::string content_;
  GameUIManager* ui = nullptr;
  OfflineEarningsWindow* earnedWindow = nullptr;
  engine::render::ParticleSystem* sparks = nullptr;
};

}  // namespace islandtest
