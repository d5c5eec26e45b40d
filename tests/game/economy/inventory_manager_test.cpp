// The wood and money counters: shortages leave everything as it was, running out of wood saves and
// lets the player go on, money lives only in the progress store.
#include "game/economy/inventory_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/ui/ui.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/flow/game_manager.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_button.h"
#include "game/ui/tap_button.h"
#include "game/widgets/value_ui.h"

namespace {

// The inventory with its two displays, the game flow controller and the screen manager with a
// next-level button that starts dimmed and unpressable, over a save loaded from a temporary folder.
class InventoryTest : public testing::Test {
 protected:
  // The save and inventory state is static and outlives a fixture, so it is reset before loading.
  // The data path has to be set before StarterLoad for the save to go into the temporary folder.
  InventoryTest() : runner(engine) {
    engine.AddSystem<engine::anim::AnimationSystem>();
    // A writable array is needed because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/td_inventory_XXXXXX";
    dir = mkdtemp(pattern);
    engine.app.dataPath = dir;
    PlayerSave::ResetForTests();
    InventoryManager::ResetForTests();
    PlayerSave::StarterLoad(nullptr);
    // Starts without a save file, so that Saved() reports only what the test itself caused.
    std::filesystem::remove(SavePath());
    engine.Instantiate([&] {
      updates = &engine.CreateObject("UpdateManager").AddComponent<UpdateManager>();
      auto& canvas = engine.CreateObject("Canvas");
      canvas.AddComponent<engine::ui::Canvas>();
      canvas.AddComponent<engine::ui::CanvasScaler>();
      inventory = &engine.CreateObject("InventoryManager").AddComponent<InventoryManager>();
      inventory->woodUI = &Display(canvas, "Wood");
      inventory->moneyUI = &Display(canvas, "Money");
      game = &engine.CreateObject("GameManager").AddComponent<GameManager>();
      screens = &engine.CreateObject("GameUIManager").AddComponent<GameUIManager>();
      auto& button = engine::ui::CreateUiObject(canvas, "NextLevel").gameObject();
      group = &button.AddComponent<engine::ui::CanvasGroup>();
      group->alpha = 0.5f;
      button.AddComponent<engine::anim::Animator>().SetEnabled(false);
      tapButton = &button.AddComponent<TapButton>();
      tapButton->Disable();
      screens->nextLevelButton = &button.AddComponent<NextLevelButton>();
      return 0;
    });
    // The managers are woken by hand. The screen manager is left out here and woken in Settle(),
    // so a test that skips Settle() runs without it.
    updates->ManagedAwake();
    inventory->ManagedAwake();
    game->ManagedAwake();
  }
  // The shared instances are cleared while the engine member still exists, as a destructor's body
  // runs before its members are destroyed.
  ~InventoryTest() override {
    GameManager::Instance = nullptr;
    GameUIManager::Instance = nullptr;
    InventoryManager::ResetForTests();
    PlayerSave::ResetForTests();
    // With an error code, a failed removal is ignored and does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Builds a counter with its own text and icon as children, the two parts the helpers below read
  // from.
  ValueUI& Display(engine::GameObject& canvas, const std::string& name) {
    auto& rt = engine::ui::CreateUiObject(canvas, name);
    auto& value = rt.gameObject().AddComponent<ValueUI>();
    value.valueText =
        &engine::ui::CreateUiObject(rt.gameObject(), "Text").gameObject().AddComponent<engine::ui::Text>();
    value.iconT = &engine::ui::CreateUiObject(rt.gameObject(), "Icon").gameObject();
    return value;
  }
  // Past the displays' own first pop.
  void Settle() {
    // Loading makes the counters pop, and 30 frames let the icons return to their base scale, so a
    // later pop can only come from the test.
    screens->ManagedAwake();
    inventory->InitializeAfterLoad();
    runner.RunFrames(30);
  }
  std::string SavePath() const { return dir + "/_1.xifer"; }
  bool Saved() const { return std::filesystem::exists(SavePath()); }
  // Both signs are needed: the button takes presses and its group is no longer at the dimmed 0.5.
  bool ButtonEnabled() const { return tapButton->isEnable && group->alpha == 1.0f; }
  std::string WoodShown() const { return inventory->woodUI->valueText->text; }
  std::string MoneyShown() const { return inventory->moneyUI->valueText->text; }
  // The icon's scale shows whether a change was displayed with a pop.
  float WoodPop() const { return inventory->woodUI->iconT->transform().localScale().x; }
  float MoneyPop() const { return inventory->moneyUI->iconT->transform().localScale().x; }

  // Declared before the runner, which takes it in the constructor.
  engine::Engine engine;
  engine::HeadlessRunner runner;
  std::string dir;
  UpdateManager* updates = nullptr;
  InventoryManager* inventory = nullptr;
  GameManager* game = nullptr;
  GameUIManager* screens = nullptr;
  engine::ui::CanvasGroup* group = nullptr;
  TapButton* tapButton = nullptr;
};

// For example, level 3 gives 6.25, cut to 6, and level 4 gives exactly 8. At level 10 a pick is
// worth 18, which takes 250 to 268.
TEST_F(InventoryTest, InitialisationShowsTheCountersAndFixesThePickValueForTheLevel) {
  // 1.75 × level + 1 in single precision, then cut toward zero.
  const int levels[] = {0, 1, 2, 3, 4, 5, 10, 20, 44};
  const int values[] = {1, 2, 4, 6, 8, 9, 18, 36, 78};
  // Loads again for each level, since the pick value is worked out during initialisation and then
  // kept.
  for (int i = 0; i < 9; ++i) {
    PlayerSave::saveData.Level = levels[i];
    inventory->InitializeAfterLoad();
    EXPECT_EQ(inventory->moneyPickValue, values[i]) << "level " << levels[i];
  }
  PlayerSave::saveData.Money = 250;
  inventory->currentWoodAmount = 7;
  PlayerSave::saveData.Level = 10;
  inventory->InitializeAfterLoad();
  EXPECT_EQ(MoneyShown(), "250");
  EXPECT_EQ(WoodShown(), "7");
  inventory->PickMoneyEvent();
  EXPECT_EQ(PlayerSave::GetMoney(), 268);
  EXPECT_EQ(InventoryManager::Instance.get(), inventory);
}

// A forced removal takes what there is: 10 from 2 leaves 0. Unlike RemoveWood, reaching zero this
// way neither saves nor enables the button.
TEST_F(InventoryTest, WoodGainsPopAndForcedRemovalsStopAtZeroWithoutSaving) {
  Settle();
  inventory->AddWood(4);
  EXPECT_EQ(inventory->GetWood(), 4);
  EXPECT_EQ(WoodShown(), "4");
  EXPECT_FLOAT_EQ(WoodPop(), ValueUI::BIG_SCALE);
  inventory->AddWood(-1);  // a negative gain is taken as it is
  EXPECT_EQ(inventory->GetWood(), 3);
  // The pop from the gain must fade first, or the base scale checked after the removal would say
  // nothing.
  runner.RunFrames(30);

  inventory->ForceRemoveWood(1);
  EXPECT_EQ(WoodShown(), "2");
  EXPECT_FLOAT_EQ(WoodPop(), ValueUI::BASE_SCALE);
  inventory->ForceRemoveWood(10);
  EXPECT_EQ(inventory->GetWood(), 0);
  EXPECT_EQ(WoodShown(), "0");
  EXPECT_FALSE(Saved());
  EXPECT_FALSE(ButtonEnabled());
}

// The last wood saves and enables the next-level button, also a removal of 0 from an empty counter;
// a shortage changes nothing.
TEST_F(InventoryTest, RemovingWoodFailsOnAShortageAndRunningOutSavesAndEnablesTheButton) {
  Settle();
  // One removal with its expected outcome; endsIsland covers both the save and the enabled button.
  struct Step {
    int before, remove;
    bool ok;
    int after;
    bool endsIsland;
  };
  // Taking 5 from 3 fails and keeps 3, taking 1 leaves 2 without a save, and taking 3 from 3 or 0
  // from 0 ends at zero and triggers both effects.
  const Step steps[] = {{3, 5, false, 3, false}, {3, 1, true, 2, false}, {3, 3, true, 0, true}, {0, 0, true, 0, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "remove " << s.remove << " of " << s.before);
    // The file and the button are put back for each row, so an earlier success cannot pass for
    // this one's.
    std::filesystem::remove(SavePath());
    tapButton->Disable();
    group->alpha = 0.5f;
    inventory->currentWoodAmount = s.before;
    // The count was set directly, so the text has to be brought in line by hand before the
    // shortage row can show it unchanged.
    inventory->woodUI->SetText(s.before);
    EXPECT_EQ(inventory->RemoveWood(s.remove), s.ok);
    EXPECT_EQ(inventory->GetWood(), s.after);
    EXPECT_EQ(WoodShown(), std::to_string(s.after));
    EXPECT_FLOAT_EQ(WoodPop(), ValueUI::BASE_SCALE);
    EXPECT_EQ(Saved(), s.endsIsland);
    EXPECT_EQ(ButtonEnabled(), s.endsIsland);
  }
}

TEST_F(InventoryTest, MoneyGoesThroughTheProgressStoreAndAShortageChangesNothing) {
  PlayerSave::saveData.Money = 40;
  Settle();
  inventory->AddMoney(15);
  EXPECT_EQ(PlayerSave::GetMoney(), 55);
  EXPECT_EQ(MoneyShown(), "55");  // the saved total, not the amount added
  EXPECT_FLOAT_EQ(MoneyPop(), ValueUI::BIG_SCALE);
  runner.RunFrames(30);

  // The gain above went through the store too, so the flag is cleared first to show that the
  // refused removal of 56 from 55 does not mark a change.
  PlayerSave::thereIsChanges = false;
  EXPECT_FALSE(inventory->RemoveMoney(56));
  EXPECT_EQ(PlayerSave::GetMoney(), 55);
  EXPECT_EQ(MoneyShown(), "55");
  EXPECT_FALSE(PlayerSave::thereIsChanges);
  EXPECT_TRUE(inventory->RemoveMoney(55));
  EXPECT_EQ(PlayerSave::GetMoney(), 0);
  EXPECT_EQ(MoneyShown(), "0");
  EXPECT_FLOAT_EQ(MoneyPop(), ValueUI::BASE_SCALE);
  EXPECT_TRUE(PlayerSave::thereIsChanges);
  EXPECT_FALSE(Saved());  // it reaches the file with the next save
}

// Wood gates multiply the count; past the int range the count holds at the limit.
TEST_F(InventoryTest, WoodHoldsAtTheLimitsOfItsRange) {
  Settle();
  inventory->currentWoodAmount = 2000000000;
  // The true sum of 4,000,000,000 does not fit an int, so the count stops at 2147483647.
  inventory->AddWood(2000000000);
  EXPECT_EQ(inventory->GetWood(), 2147483647);
  // Removing the lowest int amounts to adding 2147483648, a number an int cannot hold, so the
  // subtraction must saturate too. It is written as a difference because the literal 2147483648
  // does not fit an int either.
  inventory->ForceRemoveWood(-2147483647 - 1);
  EXPECT_EQ(inventory->GetWood(), 2147483647);
  inventory->ForceRemoveWood(2147483647);
  EXPECT_EQ(inventory->GetWood(), 0);
}

// A counter without its display raises MissingReference, so the caller learns of the broken wiring
// and does not go on unnoticed.
TEST_F(InventoryTest, AMissingDisplayStopsTheOperationWithAnError) {
  inventory->woodUI = nullptr;
  EXPECT_THROW(inventory->AddWood(3), MissingReference);
}

}  // namespace
