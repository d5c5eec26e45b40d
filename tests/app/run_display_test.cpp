// What the run shows a first-time player, in a real window: target plates that go with their
// targets and never cover the character, the wood the next bridge takes beside the wood counter,
// and why a run ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/island.h"
#include "game/flow/game_manager.h"
#include "game/run/bridge_obstacle.h"
#include "game/run/drop_base.h"
#include "game/run/game_bridge.h"
#include "game/run/level.h"
#include "game/run/obstacle.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/popup_text.h"
#include "game/ui/wood_need_ui.h"
#include "tests/app/window_game.h"

namespace {

class RunDisplay : public testing::Test {
 protected:
  // Level 11: two track bridges before the island bridge.
  void Start(const std::string& lang = "English", int level = 11) {
    game.Open(lang, [level] { PlayerSave::saveData.Level = level; });
    ASSERT_TRUE(FramesUntil([] { return GameManager::Instance && Level::Instance && Player::Self; }, 600));
    game.Frames(30);
    GameManager::Instance->PlayButton();
    game.Frames(10);
  }
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      game.Frames(1);
    }
    return done();
  }
  engine::physics::Collider& Character() { return *Player::Self->GetComponent<engine::physics::CharacterController>(); }
  std::vector<BridgeObstacle*> Bridges() {
    auto found = game.engine().FindObjectsOfType<BridgeObstacle>();
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->NextPlankZ() < b->NextPlankZ(); });
    return found;
  }
  // Draws a frame and counts the pixels that change when `text` is hidden: it is really on screen.
  int DrawnPixels(engine::ui::Text& text) {
    game.engine().Step(0.0f);
    const auto shown = game.runtime().render().ReadScreen();
    text.SetEnabled(false);
    game.engine().Step(0.0f);
    const auto hidden = game.runtime().render().ReadScreen();
    text.SetEnabled(true);
    int changed = 0;
    for (std::size_t i = 0; i + 2 < shown.rgba.size() && i + 2 < hidden.rgba.size(); i += 4) {
      int difference = 0;
      for (std::size_t c = 0; c < 3; ++c) difference += std::abs(int(shown.rgba[i + c]) - int(hidden.rgba[i + c]));
      if (difference > 30) ++changed;
    }
    return changed;
  }

  // What a bridge takes in all, when its price is at least a wood a plank: a plank costs the price
  // over the planks in whole wood, so a remainder is never charged (21 over 4 planks takes 20).
  static int Charged(const PlankBridge& bridge) {
    const int planks = static_cast<int>(bridge.woodenPlanks.size());
    return bridge.totalWoodNeeded / planks * planks;
  }

  apptest::WindowGame game;
};

TEST_F(RunDisplay, ATargetsPlateGoesWithItAndFadesBeforeItCouldCoverTheCharacter) {
  Start();
  InventoryManager::Instance->AddWood(1000);  // the bridges never stop this run
  game.Frames(60);
  const glm::vec3 at = Player::Self->transform().position();
  std::vector<DropBase*> ahead;
  for (DropBase* target : game.engine().FindObjectsOfType<DropBase>())
    if (target->health >= 1 && target->transform().position().z > at.z + 12.0f) ahead.push_back(target);
  ASSERT_GE(ahead.size(), 2u);
  for (DropBase* target : ahead) ASSERT_TRUE(target->plateT && target->plateT->GetComponent<engine::ui::CanvasGroup>());
  auto alphaOf = [](DropBase* target) { return target->plateT->GetComponent<engine::ui::CanvasGroup>()->alpha; };

  // One target a lane over, level with the character: its plate would lie over the character.
  DropBase& beside = *ahead[0];
  beside.transform().SetPosition({at.x + 2.5f, 0.0f, at.z + 0.5f});
  ASSERT_TRUE(FramesUntil([&] { return alphaOf(&beside) == 0.0f; }, 10)) << alphaOf(&beside);
  const float far = ahead[1]->plateT->transform().position().z - Player::Self->transform().position().z;
  ASSERT_GT(far, 5.0f);
  EXPECT_EQ(alphaOf(ahead[1]), 1.0f) << "a plate " << far << " ahead";

  DropBase& broken = *ahead[1];
  ASSERT_TRUE(broken.plateT->activeInHierarchy());
  broken.TakeDamage(broken.health, {0, 0});
  game.Frames(2);
  EXPECT_FALSE(broken.plateT->activeInHierarchy()) << "the plate outlived its target";
}

TEST_F(RunDisplay, TheWoodNeededIsTheNextBridgesGreenWhenCoveredAndMovesOnToTheIslandBridge) {
  Start();
  // A clear track: only the bridges can end this run.
  for (Obstacle* obstacle : game.engine().FindObjectsOfType<Obstacle>()) obstacle->gameObject().SetActive(false);
  for (DropBase* target : game.engine().FindObjectsOfType<DropBase>()) target->gameObject().SetActive(false);
  auto* need = game.engine().FindObjectOfType<WoodNeedUI>();
  ASSERT_NE(need, nullptr);
  engine::ui::Text& figure = *need->valueText;
  const auto bridges = Bridges();
  ASSERT_EQ(bridges.size(), 2u);
  auto shows = [&](int value) {
    return FramesUntil([&] { return figure.text == std::to_string(value) && need->group->alpha == 1.0f; }, 30);
  };

  const PlankBridge& island = *Level::Instance->island->bridge;
  for (const PlankBridge* b :
       {static_cast<const PlankBridge*>(bridges[0]), static_cast<const PlankBridge*>(bridges[1]), &island})
    ASSERT_GE(b->totalWoodNeeded, static_cast<int>(b->woodenPlanks.size())) << "a bridge with free planks";
  const int first = Charged(*bridges[0]), second = Charged(*bridges[1]), last = Charged(island);

  InventoryManager::Instance->ForceRemoveWood(InventoryManager::Instance->GetWood());
  InventoryManager::Instance->AddWood(first - 1);
  ASSERT_TRUE(shows(first)) << figure.text;
  EXPECT_EQ(figure.color, WoodNeedUI::kShort);
  EXPECT_GT(DrawnPixels(figure), 20);
  InventoryManager::Instance->AddWood(1);
  game.Frames(2);
  EXPECT_EQ(figure.color, WoodNeedUI::kCovered) << first << " wood covers the first bridge";

  // A plank laid: the rest of that bridge; once it is laid the second bridge is next.
  bridges[0]->OnPlankContact(Character());
  EXPECT_TRUE(shows(first - bridges[0]->woodPerPlank)) << figure.text;
  EXPECT_EQ(figure.color, WoodNeedUI::kCovered);
  while (!bridges[0]->IsComplete()) bridges[0]->OnPlankContact(Character());
  EXPECT_TRUE(shows(second)) << figure.text;
  EXPECT_EQ(figure.color, WoodNeedUI::kShort);

  // After the track's bridges: the island bridge, whose price is charged in whole planks.
  InventoryManager::Instance->AddWood(second);
  while (!bridges[1]->IsComplete()) bridges[1]->OnPlankContact(Character());
  EXPECT_TRUE(shows(last)) << figure.text;

  // Over the finish line the island bridge's own sign takes over: the tab goes.
  apptest::WindowGame::JumpToFinish();
  ASSERT_TRUE(FramesUntil([] { return Level::Instance->isFinish; }, 600));
  game.Frames(2);
  EXPECT_EQ(need->group->alpha, 0.0f);
}

TEST_F(RunDisplay, WoodGainedInTheRunPopsAsPlusNAtTheCounter) {
  auto popsReading = [&](const std::string& want) {
    int n = 0;
    for (PopUpText* pop : game.engine().FindObjectsOfType<PopUpText>())
      if (pop->text->text == want && pop->GetComponent<engine::ui::CanvasGroup>()->alpha > 0.0f) ++n;
    return n;
  };
  game.Open("English", [] { PlayerSave::saveData.Level = 11; });
  ASSERT_TRUE(FramesUntil([] { return GameManager::Instance && Level::Instance && Player::Self; }, 600));
  InventoryManager::Instance->AddWood(3);  // before the run: nothing to tell
  game.Frames(5);
  EXPECT_EQ(popsReading("+3"), 0);
  GameManager::Instance->PlayButton();
  game.Frames(2);
  InventoryManager::Instance->AddWood(7);
  game.Frames(5);
  EXPECT_EQ(popsReading("+7"), 1);
}

struct Cause {
  const char* name;
  std::function<void(engine::physics::Collider& character)> defeat;
  const char* english;
  const char* russian;
};

class FailReason : public RunDisplay, public testing::WithParamInterface<std::tuple<Cause, const char*>> {};

TEST_P(FailReason, TheGameOverWindowSaysWhyInTheChosenLanguage) {
  const auto& [cause, lang] = GetParam();
  Start(lang);
  game.Frames(20);
  InventoryManager::Instance->ForceRemoveWood(InventoryManager::Instance->GetWood());
  cause.defeat(Character());
  // The island walk takes some seconds before its bridge.
  ASSERT_TRUE(FramesUntil([] { return GameUIManager::Instance->gameOverWindow->activeInHierarchy(); }, 1800));
  game.Frames(5);
  engine::ui::Text& reason = *GameUIManager::Instance->failReasonText;
  EXPECT_TRUE(reason.gameObject().activeInHierarchy());
  EXPECT_EQ(reason.text, std::string(lang) == "Russian" ? cause.russian : cause.english);
  EXPECT_GT(DrawnPixels(reason), 20) << "the reason is not drawn";
}

PlankBridge& FirstTrackBridge() {
  auto* bridge = Level::Instance->gameObject().GetComponentInChildren<BridgeObstacle>();
  EXPECT_NE(bridge, nullptr);
  return *bridge;
}

DropBase& AStandingTarget() {
  auto* target = Level::Instance->gameObject().GetComponentInChildren<DropBase>();
  EXPECT_TRUE(target && target->health >= 1);
  return *target;
}

INSTANTIATE_TEST_SUITE_P(
    EachCause, FailReason,
    testing::Combine(
        testing::Values(Cause{"Obstacle", [](engine::physics::Collider&) { Player::Self->DefeatByObstacle(); },
                              "You hit an obstacle", "Вы врезались в препятствие"},
                        Cause{"StandingTarget",
                              [](engine::physics::Collider& c) { AStandingTarget().OnTriggerEnter(c); },
                              "You ran into a target", "Вы врезались в мишень"},
                        Cause{"UnpaidPlank", [](engine::physics::Collider& c) { FirstTrackBridge().OnPlankContact(c); },
                              "Not enough wood for the bridge", "Не хватило дерева на мост"},
                        Cause{"UnpaidIslandPlank",
                              [](engine::physics::Collider&) {
                                // Across the finish with no wood: the walk meets the island bridge's first plank.
                                const float finish = Level::Instance->GetFinishTransform()->transform().position().z;
                                const glm::vec3 at = Player::Self->transform().position();
                                Player::Self->transform().SetPosition({at.x, at.y, finish - 1.0f});
                              },
                              "Not enough wood for the bridge", "Не хватило дерева на мост"}),
        testing::Values("English", "Russian")),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + std::get<1>(info.param); });

}  // namespace
