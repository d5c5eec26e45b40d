// What the engine itself allocates in a frame once its lists are warm.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/ring_queue.h"
#include "engine/core/scheduler.h"
#include "tests/support/allocation_counter.h"

namespace {

struct Quiet : engine::Component {};

TEST(FrameAllocations, ObjectsSwitchedOnAndOffEveryFrameCostNothingOnceWarm) {
  // Switched off again before its Start runs, a component is queued for its start again each time
  // it is switched on (a bullet fired and spent in one frame): the queue keeps its storage.
  engine::Engine e;
  std::vector<engine::GameObject*> pool;
  for (int i = 0; i < 8; ++i) {
    auto& g = e.CreateObject("pooled");
    g.AddComponent<Quiet>();
    g.SetActive(false);
    pool.push_back(&g);
  }
  auto frame = [&] {
    for (auto* g : pool) g->SetActive(true);
    for (auto* g : pool) g->SetActive(false);
    e.Step(1.0f / 60);
  };
  frame();
  frame();  // the second of the two lists the queue swaps between
  test::AllocationCount allocations;
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(allocations.count(), 0);
}

TEST(FrameAllocations, AQueryByTypeAllocatesNothingOnceItsTypeWasAskedFor) {
  engine::Engine e;
  for (int i = 0; i < 100; ++i) e.CreateObject("o").AddComponent<Quiet>();
  int found = 0;
  auto count = [&](Quiet*) { return ++found > 0; };
  e.ForEachObjectOfType<Quiet>(count);
  test::AllocationCount allocations;
  for (int i = 0; i < 10; ++i) e.ForEachObjectOfType<Quiet>(count);
  e.FindObjectOfType<Quiet>();
  EXPECT_EQ(allocations.count(), 0);
  EXPECT_EQ(found, 1100);
}

TEST(FrameAllocations, ARepeatingDelayedCallIsRunWithoutCopyingItsFunction) {
  engine::Engine e;
  auto& owner = e.CreateObject("owner").AddComponent<Quiet>();
  int runs = 0;
  std::string big(64, 'x');  // a capture too large for the function's own buffer
  owner.InvokeRepeating("tick", [&runs, big] { runs += big.size() > 0 ? 1 : 0; }, 0.0f, 1.0f / 60);
  e.Step(1.0f / 60);
  test::AllocationCount allocations;
  for (int i = 0; i < 10; ++i) e.Step(1.0f / 60);
  EXPECT_EQ(allocations.count(), 0);
  EXPECT_GE(runs, 10);
}

TEST(FrameAllocations, AnEventIsInvokedWithoutCopyingItsListenersWhichMayChangeItMeanwhile) {
  std::vector<std::string> journal;
  journal.reserve(16);
  auto event = std::make_unique<engine::Event<int>>();
  const std::string tag(40, 'a');  // listeners too large for the function's own buffer
  int second = 0;
  event->AddListener([&, tag](int v) { journal.push_back(v == 1 ? "first" : tag.substr(0, 1)); });
  second = event->AddListener([&, tag](int) { journal.push_back("second"); });
  {
    test::AllocationCount allocations;
    event->Invoke(1);
    EXPECT_EQ(allocations.count(), 0);
  }
  // Changes made by a listener apply from the next call.
  event->AddListener([&](int) {
    event->RemoveListener(second);
    event->AddListener([&](int) { journal.push_back("late"); });
  });
  event->Invoke(2);
  event->Invoke(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "a", "second", "a", "late"}));
  // Between calls a listener goes without a new list (a run that ends drops its input listeners).
  {
    test::AllocationCount allocations;
    event->RemoveListener(second);
    EXPECT_EQ(allocations.count(), 0);
  }
  journal.clear();
  event->Invoke(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "late", "late"}));
  // A listener may destroy the event that calls it; the others of that call still run.
  journal.clear();
  engine::Event<int> owner;
  owner.AddListener([&](int) { event.reset(); });
  event->AddListener([&](int) { journal.push_back("after"); });
  event->AddListener([&](int) { owner.Invoke(0); });
  event->AddListener([&](int) { journal.push_back("still"); });
  event->Invoke(4);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(journal.back(), "still");
}

TEST(FrameAllocations, APoolCyclingThroughARingQueueAllocatesNothingAndPoppedSlotsLetGo) {
  engine::RingQueue<std::shared_ptr<int>> q;
  auto held = std::make_shared<int>(7);
  for (int i = 0; i < 20; ++i) q.push_back(std::make_shared<int>(i));
  q.push_back(held);
  test::AllocationCount count;
  for (int round = 0; round < 1000; ++round) {
    auto item = q.front();
    q.pop_front();
    q.push_back(std::move(item));
  }
  EXPECT_EQ(count.count(), 0);
  while (q.front() != held) q.pop_front();
  q.pop_front();
  EXPECT_EQ(held.use_count(), 1);  // the queue holds no copy in a popped slot
  q.clear();
  EXPECT_TRUE(q.empty());
}

}  // namespace
