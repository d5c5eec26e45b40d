// The small pieces around the targets: the money pick-up, the random money widget, the item pools by
// kind and the contact relays.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/run/contact_relays.h"
#include "game/run/item_spawner_controller.h"
#include "game/run/money_item.h"
#include "game/run/random_money.h"
#include "tests/game/run/target_fixture.h"

namespace {

using runtest::TargetScene;

class TargetItemsTest : public TargetScene {
 protected:
  // The item registry is static and would carry its entries into the next test. This body runs
  // before the base fixtures are torn down, so the engine still exists while the registry is
  // cleared.
  ~TargetItemsTest() override { SpawnerController::ResetForTests(); }
  bool Registered(IUpdatable* u) const { return updates->updatables.IndexOf(u) >= 0; }
};

TEST_F(TargetItemsTest, AMoneyPickupSpinsUntilTouchedThenHidesWithItsBurstSoundAndOneEvent) {
  auto& pickup = TriggerBox("Money", game::Layers::Pickup, {0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 1.0f});
  auto& item = pickup.AddComponent<MoneyItem>();
  int picked = 0;
  item.pickedEvent.AddListener([&picked] { ++picked; });
  Frames(1);
  ASSERT_TRUE(Registered(&item));
  // A copy of the direction, not a reference, so it keeps the starting heading while the pickup
  // turns.
  const glm::vec3 forward = pickup.transform().forward();
  Frames(30);
  // 135 degrees per second about its up axis: half a second turns it 67.5 degrees.
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(forward, pickup.transform().forward()))), 67.5f, 0.5f);
  const int money = PlayerSave::GetMoney();
  // The trigger is 1 deep around z 3, so its near face is at 2.5. The capsule has radius 0.5 and
  // meets it when its centre is near z 2, well inside this run of 3 units.
  RunForward(3.0f);
  EXPECT_FALSE(pickup.activeSelf());
  EXPECT_FALSE(Registered(&item));
  EXPECT_EQ(Sounds("MoneyPick"), 1u);
  EXPECT_TRUE(moneyBurst->isPlaying());
  EXPECT_EQ(PlayerSave::GetMoney(), money);  // the money is whatever the scene wires to the event
  // Walks on from z 3 to z 4, through the rest of the trigger's space, to show that the hidden
  // pickup raises no second event.
  RunForward(1.0f);
  EXPECT_EQ(picked, 1);
}

TEST_F(TargetItemsTest, RandomMoneyDrawsAMultipleOnEveryEnableAndGivesIt) {
  struct Case {
    int min, max, multiplier;
    std::set<int> allowed;
  };
  // The upper bound is exclusive: 1..4 times 3 draws 1, 2 or 3 and gives 3, 6 or 9, while 5..6 can
  // only give 50. Equal bounds are allowed and give that one value, so 7..7 times 2 is 14.
  const Case cases[] = {{5, 6, 10, {50}}, {1, 4, 3, {3, 6, 9}}, {7, 7, 2, {14}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " x" << c.multiplier);
    RandomMoney* widget = engine.Instantiate([&] {
      auto& object = engine.CreateObject("RandomMoney");
      auto& w = object.AddComponent<RandomMoney>();
      w.moneyText = &object.AddComponent<engine::ui::Text>();
      w.minAmount = c.min;
      w.maxAmount = c.max;
      w.multiplier = c.multiplier;
      return &w;
    });
    std::vector<int> given;
    widget->giveMoneyEvent.AddListener([&](int amount) { given.push_back(amount); });
    std::set<int> seen;
    // Enough rounds to see each allowed value: with three equally likely results, the chance that
    // 40 draws miss one of them is about 3 in 10 million.
    for (int i = 0; i < 40; ++i) {
      // Each off-and-on switch triggers a new draw, and the text has to follow the amount every
      // time.
      widget->gameObject().SetActive(false);
      widget->gameObject().SetActive(true);
      EXPECT_TRUE(c.allowed.count(widget->amount)) << widget->amount;
      EXPECT_EQ(widget->moneyText->text, std::to_string(widget->amount));
      seen.insert(widget->amount);
    }
    EXPECT_EQ(seen, c.allowed);
    // Giving draws nothing new: the listener receives the amount that is on display, exactly once.
    widget->GiveMoney();
    EXPECT_EQ(given, std::vector<int>{widget->amount});
  }
}

class ItemRegistryTest : public TargetItemsTest {
 protected:
  std::shared_ptr<ItemKind> Asset(const std::string& name) {
    auto asset = std::make_shared<ItemKind>();
    asset->ItemType = ItemType::Last;
    // The prefab is a factory, so each call creates another object with this name. The name is
    // captured by value because the asset outlives this call; the fixture is captured by pointer
    // and must outlive the asset.
    asset->Prefab = [this, name]() -> engine::GameObject* { return &engine.CreateObject(name); };
    return asset;
  }
  ItemSpawnerTemplate SpawnerTemplate() {
    return [this]() -> ItemSpawner* { return &engine.CreateObject("Spawner").AddComponent<ItemSpawner>(); };
  }
  SpawnerController& Controller() { return engine.CreateObject("SpawnerController").AddComponent<SpawnerController>(); }
};

TEST_F(ItemRegistryTest, PoolsHandOutTheirCopyThenFreshOnesAndTakeItemsBack) {
  SpawnerController& controller = Controller();
  auto& init = engine.CreateObject("Init").AddComponent<SpawnerControllerInitializer>();
  init.controller = &controller;
  init.itemData = {Asset("Log")};
  init.spawnerPrefab = SpawnerTemplate();
  init.ManagedAwake();
  // The initializer's object is removed by the end of this frame, while the controller and its
  // registry entry stay.
  Frames(1);
  EXPECT_FALSE(engine.FindObjectOfType<SpawnerControllerInitializer>(true));  // its object is gone

  ASSERT_EQ(SpawnerController::Items.size(), 1u);
  ItemSpawner& spawner = *SpawnerController::Items.at(ItemType::Last).Spawner;
  EXPECT_EQ(spawner.transform().parent(), &controller.transform());
  ASSERT_EQ(spawner.itemPool.size(), 1u);
  // Remembered before the first GetItem, since the pool's front is what that call is expected to
  // hand out.
  engine::GameObject* pooled = spawner.itemPool.front().get();
  EXPECT_FALSE(pooled->activeSelf());
  EXPECT_EQ(pooled->transform().parent(), &spawner.transform());

  engine::GameObject* first = SpawnerController::GetItem(ItemType::Last);
  EXPECT_EQ(first, pooled);
  EXPECT_TRUE(first->activeSelf());
  // The single pooled copy is now in use, so this request has to run the prefab. The new object
  // starts without a parent, unlike the pooled one, which was kept under its spawner.
  engine::GameObject* fresh = SpawnerController::GetItem(ItemType::Last);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  EXPECT_EQ(fresh->transform().parent(), nullptr);
  EXPECT_EQ(fresh->name(), "Log");

  // Returning an item hides it and makes it available again, so the next request yields this same
  // object instead of a third one.
  SpawnerController::ResetItem(ItemType::Last, fresh);
  EXPECT_FALSE(fresh->activeSelf());
  EXPECT_EQ(SpawnerController::GetItem(ItemType::Last), fresh);
  // GetItemPrefab returns a pointer to the callable. The dereference makes the check ask whether
  // the callable is set, not whether the pointer is null.
  EXPECT_EQ(*SpawnerController::GetItemPrefab(ItemType::Last) ? "set" : "empty", std::string("set"));
}

// The registry is static: a second asset of a kind is refused while the first spawner lives, and an
// entry left by the previous scene's (destroyed) spawner is replaced rather than refused.
TEST_F(ItemRegistryTest, ARepeatedKindIsRefusedButAStaleOneFromTheLastSceneIsReplaced) {
  engine::LogCapture log;
  SpawnerController& controller = Controller();
  // Both assets have the same kind. The first wins and the error names the index of the second, 1;
  // the single child of the controller shows that no spawner was left over from the refused asset.
  controller.InitMe({Asset("Log"), Asset("Plank")}, SpawnerTemplate());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "itemData[1].ItemType"));
  EXPECT_EQ(SpawnerController::GetItem(ItemType::Last)->name(), "Log");
  EXPECT_EQ(controller.transform().childCount(), 1);

  engine::Destroy(&controller.gameObject());
  // The destruction has to be carried out before the next controller starts, or the old spawner
  // would still count as living and "Plank" would be refused.
  Frames(1);
  // Drops the refusal logged above, which would otherwise satisfy the search for an error below.
  log.Clear();
  SpawnerController& next = Controller();
  next.InitMe({Asset("Plank")}, SpawnerTemplate());
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "ItemType"));
  EXPECT_EQ(SpawnerController::GetItem(ItemType::Last)->name(), "Plank");
}

TEST_F(ItemRegistryTest, AnUnknownKindIsLoggedAndGivesNothing) {
  engine::LogCapture log;
  // No controller is created in this test, so the registry is empty: both lookups give null, and
  // handing an item back is harmless even with a null object.
  EXPECT_EQ(SpawnerController::GetItem(ItemType::Last), nullptr);
  EXPECT_EQ(SpawnerController::GetItemPrefab(ItemType::Last), nullptr);
  SpawnerController::ResetItem(ItemType::Last, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "no items of kind 0"));
}

// Writes down every contact it hears, with the name of the other side.
class Ear : public engine::Component, public engine::physics::ContactListener {
 public:
  // The journal belongs to the test and is not owned here. It is a local of the test body, so no
  // contact may be delivered after that body ends.
  explicit Ear(std::vector<std::string>* journal) : journal_(journal) {}
  void OnTriggerEnter(engine::physics::Collider& o) override { journal_->push_back("enter " + o.gameObject().name()); }
  void OnTriggerStay(engine::physics::Collider& o) override { journal_->push_back("stay " + o.gameObject().name()); }
  void OnCollisionEnter(const engine::physics::Collision& c) override {
    journal_->push_back("hit " + c.gameObject->name());
  }

 private:
  std::vector<std::string>* journal_;
};

// The character walks into a trigger on a child object; the relays pass the contact up or across.
TEST_F(TargetItemsTest, TriggerRelaysPassTheContactToTheRootOrTheirTarget) {
  std::vector<std::string> root, other, quiet;
  auto& parent = engine.CreateObject("Gate");
  parent.AddComponent<Ear>(&root);
  // The extra level between the zone and the listener shows that the relay goes to the root and
  // not just to the direct parent.
  auto& mid = parent.CreateChild("Frame");
  auto& child = TriggerBox("Zone", game::Layers::Gate, {0.0f, 0.0f, 3.0f}, {2.0f, 2.0f, 0.5f}, &mid);
  child.AddComponent<ChildTriggerEnterRelay>();
  child.AddComponent<ChildTriggerStayRelay>();
  auto& elsewhere = engine.CreateObject("Elsewhere");
  elsewhere.AddComponent<Ear>(&other);
  // A disabled listener beside the enabled one: the relay has to skip it, so its journal must stay
  // empty.
  elsewhere.AddComponent<Ear>(&quiet).SetEnabled(false);
  child.AddComponent<TriggerEnterRelayTo>().target = &elsewhere;
  // A relay on a root object: its own listeners hear the contact once, from the physics.
  std::vector<std::string> self;
  auto& post = TriggerBox("Post", game::Layers::Gate, {0.0f, 0.0f, 3.0f}, {2.0f, 2.0f, 0.5f});
  post.AddComponent<Ear>(&self);
  post.AddComponent<ChildTriggerEnterRelay>();
  // The zone is 0.5 deep around z 3, so the capsule touches it near z 2.25 and ends the run at its
  // middle. Staying inside is what produces the "stay" entries after the first "enter".
  RunForward(3.0f);
  EXPECT_EQ(self.front(), "enter Player");
  // Only "enter" is counted, because this listener may also hear "stay" directly from the physics.
  // A relay that passed the contact to its own object would make the count 2.
  EXPECT_EQ(std::count(self.begin(), self.end(), "enter Player"), 1);
  // At least one "stay" must follow the "enter", otherwise the loop below would check nothing.
  ASSERT_GE(root.size(), 2u);
  EXPECT_EQ(root[0], "enter Player");
  for (std::size_t i = 1; i < root.size(); ++i) EXPECT_EQ(root[i], "stay Player");
  EXPECT_EQ(other, std::vector<std::string>{"enter Player"});
  EXPECT_TRUE(quiet.empty());
}

// A bullet strikes a solid on a child of the target's root; the collision reaches the root's handlers.
TEST_F(TargetItemsTest, CollisionRelaysPassTheHitToTheRootOrTheirTarget) {
  player->InitMe();
  std::vector<std::string> root, other;
  auto& parent = engine.CreateObject("Crate");
  parent.AddComponent<Ear>(&root);
  auto& child = parent.CreateChild("Board");
  child.SetLayer(game::Layers::Default);
  // The board is centred at the height of the muzzle: the character stands at 1.0 and the muzzle
  // is 0.3 above it. Its near face is at z 3.75, and the muzzle is at z 0.8, so the shot has about
  // 3 units to fly.
  child.transform().SetPosition({0.0f, 1.3f, 4.0f});
  child.AddComponent<engine::physics::BoxCollider>().size = {3.0f, 3.0f, 0.5f};
  child.AddComponent<ChildCollisionRelay>();
  auto& elsewhere = engine.CreateObject("Elsewhere");
  elsewhere.AddComponent<Ear>(&other);
  child.AddComponent<CollisionRelayTo>().target = &elsewhere;
  gun->Shoot();
  Frames(30);
  // Comparing whole journals checks the count as well as the name: each side hears the hit exactly
  // once.
  EXPECT_EQ(root, std::vector<std::string>{"hit Bullet"});
  EXPECT_EQ(other, std::vector<std::string>{"hit Bullet"});
}

}  // namespace
