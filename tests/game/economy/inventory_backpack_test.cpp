// The carried stack: objects shrink away, land on the stack at growing heights, grow back and wobble.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "game/core/update_managers.h"
#include "game/motion/jelly_animation.h"
#include "game/run/backpack.h"

namespace {

// A scale runs a third of a second; a few frames more, as the dispatcher passes over the entry that
// follows one that finished in the same pass.
constexpr int kShrinkFrames = 25;

// Runs the stack without a scene file. The UpdateManager is created and woken first, since the
// scale animations advance through it.
class BackpackTest : public testing::Test {
 protected:
  BackpackTest() : runner(engine) {
    updates = &engine.CreateObject("UpdateManager").AddComponent<UpdateManager>();
    updates->ManagedAwake();
  }
  // The capacity is set inside Instantiate, before the pack wakes, so that a negative value can be
  // turned into the limit. The carrier stands away from the origin, which keeps local and world
  // positions from agreeing by chance.
  Backpack& Pack(int capacity) {
    return *engine.Instantiate([&] {
      auto& carrier = engine.CreateObject("Carrier");
      carrier.transform().SetPosition({2.0f, 0.0f, 5.0f});
      auto& pack = carrier.AddComponent<Backpack>();
      pack.maxItemsTransportable = capacity;
      return &pack;
    });
  }
  // Starts each object away from the carrier, so a local x and z of 0 later proves that it was
  // moved onto the stack.
  engine::GameObject& Log(const char* name) {
    auto& log = engine.CreateObject(name);
    log.transform().SetPosition({-3.0f, 0.0f, 1.0f});
    return log;
  }

  // Must be declared before the runner, which is constructed from it.
  engine::Engine engine;
  engine::HeadlessRunner runner;
  UpdateManager* updates = nullptr;
};

// A pack given -1 holds the largest int instead, while a positive capacity is kept and grows by
// plain addition, 2 + 3 = 5.
TEST_F(BackpackTest, ANegativeCapacityMeansNoLimit) {
  EXPECT_EQ(Pack(-1).maxItemsTransportable, 2147483647);
  Backpack& limited = Pack(2);
  EXPECT_EQ(limited.maxItemsTransportable, 2);
  limited.IncreaseCapacity(3);
  EXPECT_EQ(limited.maxItemsTransportable, 5);
}

// Each object lands at the sum of the heights below it: a at 0, b at 0.5, and the next one would
// land at 0.5 + 0.7 = 1.2, which lastYPos holds.
TEST_F(BackpackTest, ObjectsStackAtTheirHeightsThenGrowBackTurnedAndWobble) {
  Backpack& pack = Pack(-1);
  auto& a = Log("A");
  auto& b = Log("B");
  ASSERT_TRUE(pack.Add(&a, 0.5f, ItemType::Last));
  ASSERT_TRUE(pack.Add(&b, 0.7f, ItemType::Last));
  EXPECT_EQ(a.transform().parent(), nullptr);
  // Ten frames are about 0.17 s, roughly half of the shrink, so the object is smaller but not yet
  // on the stack.
  runner.RunFrames(10);
  EXPECT_LT(a.transform().localScale().x, 1.0f);
  runner.RunFrames(kShrinkFrames - 10);
  ASSERT_EQ(a.transform().parent(), &pack.transform());
  ASSERT_EQ(b.transform().parent(), &pack.transform());
  EXPECT_FLOAT_EQ(a.transform().localPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(b.transform().localPosition().y, 0.5f);
  EXPECT_FLOAT_EQ(pack.lastYPos, 1.2f);
  runner.RunFrames(kShrinkFrames);
  for (auto* g : {&a, &b}) {
    EXPECT_EQ(g->transform().localPosition().x, 0.0f);
    EXPECT_EQ(g->transform().localPosition().z, 0.0f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(g->transform().localRotation(), engine::QuatFromEuler({0.0f, -90.0f, 0.0f}))), 1.0f,
                1e-5f);
    EXPECT_NE(g->GetComponent<JellyAnimation>(), nullptr);
  }
  // Gives the wobble time to die out, after which the scale must be back at 1.
  runner.RunFrames(60);
  EXPECT_NEAR(a.transform().localScale().y, 1.0f, 1e-5f);
}

// Capacity counts objects on the stack, not those still shrinking toward it.
TEST_F(BackpackTest, CapacityCountsOnlyObjectsAlreadyOnTheStack) {
  // All three are accepted because the stack is still empty at each call. Once they land it holds
  // 3 with a limit of 2, and from then on d is refused.
  Backpack& pack = Pack(2);
  auto& a = Log("A");
  auto& b = Log("B");
  auto& c = Log("C");
  EXPECT_TRUE(pack.Add(&a, 1.0f, ItemType::Last));
  EXPECT_TRUE(pack.Add(&b, 1.0f, ItemType::Last));
  EXPECT_TRUE(pack.Add(&c, 1.0f, ItemType::Last));
  runner.RunFrames(kShrinkFrames);
  EXPECT_EQ(pack.transform().childCount(), 3);
  auto& d = Log("D");
  EXPECT_FALSE(pack.Add(&d, 1.0f, ItemType::Last));
  EXPECT_EQ(pack.items.size(), 3u);

  // The same check at exactly the limit: two objects on a pack for two leave no room for a third.
  Backpack& other = Pack(2);
  EXPECT_TRUE(other.Add(&Log("E"), 1.0f, ItemType::Last));
  EXPECT_TRUE(other.Add(&Log("F"), 1.0f, ItemType::Last));
  runner.RunFrames(kShrinkFrames);
  EXPECT_FALSE(other.Add(&Log("G"), 1.0f, ItemType::Last));
}

TEST_F(BackpackTest, TakingOutDetachesTheLowestAndRestacksTheRest) {
  Backpack& pack = Pack(-1);
  // Starts with a stale pointer to show that a failed removal sets it to null and does not leave
  // the old object in place.
  engine::GameObject* out = &Log("Stale");
  ItemType type = ItemType::Last;
  EXPECT_FALSE(pack.Remove(ItemType::Last, out));
  EXPECT_EQ(out, nullptr);
  out = &Log("Stale2");
  EXPECT_FALSE(pack.RemoveFirst(out, type));
  EXPECT_EQ(out, nullptr);

  auto& a = Log("A");
  auto& b = Log("B");
  auto& c = Log("C");
  pack.Add(&a, 0.5f, ItemType::Last);
  pack.Add(&b, 0.7f, ItemType::Last);
  pack.Add(&c, 0.2f, ItemType::Last);
  // Long enough for both the shrink and the growth, so all three rest on the stack at 0, 0.5 and
  // 1.2.
  runner.RunFrames(2 * kShrinkFrames);

  // All entries share one type, so the lowest match is a. The others drop by its height of 0.5: c
  // goes from 1.2 to 0.7 and the top from 1.4 to 0.9.
  ASSERT_TRUE(pack.Remove(ItemType::Last, out));
  EXPECT_EQ(out, &a);
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(b.transform().localPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(c.transform().localPosition().y, 0.7f);
  EXPECT_FLOAT_EQ(pack.lastYPos, 0.9f);

  ASSERT_TRUE(pack.RemoveFirst(out, type));
  EXPECT_EQ(out, &b);
  EXPECT_EQ(type, ItemType::Last);
  EXPECT_FLOAT_EQ(c.transform().localPosition().y, 0.0f);
  EXPECT_EQ(pack.items.size(), 1u);
}

// Taken out while still shrinking, an object does not land on the stack afterwards.
TEST_F(BackpackTest, AnObjectTakenOutWhileShrinkingStaysOut) {
  Backpack& pack = Pack(-1);
  auto& a = Log("A");
  pack.Add(&a, 0.5f, ItemType::Last);
  runner.RunFrames(5);
  engine::GameObject* out = nullptr;
  ASSERT_TRUE(pack.Remove(ItemType::Last, out));
  // Runs well past the time the shrink would have ended, when a leftover animation would have
  // attached the object.
  runner.RunFrames(3 * kShrinkFrames);
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_FLOAT_EQ(pack.lastYPos, 0.0f);
  EXPECT_EQ(pack.transform().childCount(), 0);
}

}  // namespace
