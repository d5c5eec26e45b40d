/*
 * Pins down the order in which the update, fixed, awake and start managers call their registered
 * objects, and what happens when that list changes in the middle of a pass. Each Ticker writes its
 * tag into a shared journal, a frame is stepped, and the journal is compared with the expected
 * sequence. Callbacks run from inside an update add, remove, throw or load a scene, which exposes
 * how the pass index moves over a changing list.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/core/awake_start_managers.h"
#include "game/core/update_managers.h"

using engine::Engine;

namespace {

// An updatable that notes its calls and can run an action from inside ManagedUpdate().
struct Ticker : engine::Component, IUpdatable, IAlwaysUpdate, IFixedUpdatable, IAwakable, IStartable {
  std::string tag;
  std::vector<std::string>* journal;
  std::function<void()> onUpdate;
  Ticker(std::string t, std::vector<std::string>* j) : tag(std::move(t)), journal(j) {}
  void ManagedUpdate() override {
    // The tag is written before the action runs, so an update that throws still appears in the
    // journal.
    journal->push_back(tag);
    if (onUpdate) onUpdate();
  }
  void ManagedFixedUpdate() override { journal->push_back(tag + ".fixed"); }
  void ManagedAwake() override { journal->push_back(tag + ".awake"); }
  void ManagedStart() override { journal->push_back(tag + ".start"); }
};

// The update manager is woken by hand in SetUp, as no AwakeManager exists here.
struct Dispatch : testing::Test {
  std::vector<std::string> j;
  Engine e;
  UpdateManager* um = nullptr;

  void SetUp() override {
    um = &e.CreateObject("UpdateManager").AddComponent<UpdateManager>();
    um->ManagedAwake();
  }
  // Creates the object without registering it; a test must still add it to a manager to have it
  // called.
  Ticker& Make(const std::string& tag) { return e.CreateObject(tag).AddComponent<Ticker>(tag, &j); }
  // Clears the journal first, so the result holds the calls of this one frame.
  std::vector<std::string> Frame() {
    j.clear();
    e.Step(1.0f / 60);
    return j;
  }
};

using V = std::vector<std::string>;

}  // namespace

// The second Add of a neither duplicates it nor moves it behind b, and the second Remove finds
// nothing and leaves the count at 1.
TEST_F(Dispatch, AddTwiceKeepsPlaceRemoveUnknownChangesNothing) {
  auto &a = Make("a"), &b = Make("b");
  um->Add(&a);
  um->Add(&b);
  um->Add(&a);
  EXPECT_EQ(um->len, 2);
  EXPECT_EQ(Frame(), (V{"a", "b"}));
  um->Remove(&a);
  um->Remove(&a);
  EXPECT_EQ(um->len, 1);
  EXPECT_EQ(Frame(), (V{"b"}));
}

// When a removes itself at index 0, b slides into that place while the pass moves on to index 1,
// which is now c. In the next frame the list is b, c and nothing is skipped.
TEST_F(Dispatch, SelfRemovalSkipsTheNextEntryForOneFrameOnly) {
  auto &a = Make("a"), &b = Make("b"), &c = Make("c");
  a.onUpdate = [&] { um->Remove(&a); };
  um->Add(&a);
  um->Add(&b);
  um->Add(&c);
  EXPECT_EQ(Frame(), (V{"a", "c"}));
  EXPECT_EQ(Frame(), (V{"b", "c"}));
}

// With b running at index 1, removing a shifts c to index 1 and d to index 2. The pass goes on at
// 2, so c misses this frame.
TEST_F(Dispatch, RemovingAnEarlierEntryPassesOneOver) {
  auto &a = Make("a"), &b = Make("b"), &c = Make("c"), &d = Make("d");
  b.onUpdate = [&] {
    um->Remove(&a);
    // This has to be the last statement: it destroys the closure that is running, together with
    // its captures.
    b.onUpdate = nullptr;
  };
  for (Ticker* t : {&a, &b, &c, &d}) um->Add(t);
  EXPECT_EQ(Frame(), (V{"a", "b", "d"}));
  EXPECT_EQ(Frame(), (V{"b", "c", "d"}));
}

TEST_F(Dispatch, AddedDuringThePassRunsInTheSameFrame) {
  auto &a = Make("a"), &bullet = Make("bullet");
  a.onUpdate = [&] { um->Add(&bullet); };
  um->Add(&a);
  EXPECT_EQ(Frame(), (V{"a", "bullet"}));
}

// The pass keeps the list's storage and end between steps: these mutations must make it look again.
TEST_F(Dispatch, AdditionsThatOutgrowTheStorageAreReachedInOrder) {
  auto& a = Make("a");
  std::vector<Ticker*> spawned;
  V expected{"a"};
  for (int i = 0; i < 200; ++i) {
    spawned.push_back(&Make("s" + std::to_string(i)));
    expected.push_back("s" + std::to_string(i));
  }
  // All 200 additions happen inside the first call, while the pass stands at index 0. The expected
  // journal is therefore a, then s0 to s199, and the count 201.
  a.onUpdate = [&] {
    for (Ticker* t : spawned) um->Add(t);
    a.onUpdate = nullptr;
  };
  um->Add(&a);
  EXPECT_EQ(Frame(), expected);
  EXPECT_EQ(um->len, 201);
}

// Removing a and b while c runs at index 2 leaves two entries, c and d. The next index, 3, is
// already past the end, so d waits until the following frame.
TEST_F(Dispatch, RemovalsThatLeaveThePassPastTheEndStopIt) {
  auto &a = Make("a"), &b = Make("b"), &c = Make("c"), &d = Make("d");
  c.onUpdate = [&] {
    um->Remove(&a);
    um->Remove(&b);
    c.onUpdate = nullptr;
  };
  for (Ticker* t : {&a, &b, &c, &d}) um->Add(t);
  EXPECT_EQ(Frame(), (V{"a", "b", "c"}));
  EXPECT_EQ(Frame(), (V{"c", "d"}));
}

TEST_F(Dispatch, SwitchedOffNoCallsButRegistrationsHonouredAndAlwaysUpdateRuns) {
  auto& always = e.CreateObject("AlwaysUpdateManager").AddComponent<AlwaysUpdateManager>();
  always.ManagedAwake();
  auto &a = Make("a"), &b = Make("b"), &steady = Make("steady");
  always.Add(&steady);
  um->Add(&a);
  // Adding b and removing a while the manager is off must still change the list, which shows once
  // it is enabled again.
  um->Disable();
  um->Add(&b);
  um->Remove(&a);
  EXPECT_EQ(Frame(), (V{"steady"}));
  um->Enable();
  EXPECT_EQ(Frame(), (V{"b", "steady"}));
}

// The throw at index 1 keeps c from being reached in either frame, yet a runs again because the
// second pass begins from the front.
TEST_F(Dispatch, ExceptionEndsThePassForTheFrameAndTheNextStartsAtZero) {
  engine::LogCapture log;
  auto &a = Make("a"), &bad = Make("bad"), &c = Make("c");
  bad.onUpdate = [] { throw std::runtime_error("broken"); };
  for (Ticker* t : {&a, &bad, &c}) um->Add(t);
  EXPECT_EQ(Frame(), (V{"a", "bad"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "broken"));
  EXPECT_EQ(Frame(), (V{"a", "bad"}));
}

TEST_F(Dispatch, DestroyedWithoutUnregisteringIsDroppedNotCalled) {
  auto &a = Make("a"), &b = Make("b");
  um->Add(&a);
  um->Add(&b);
  engine::Destroy(&a.gameObject());
  // The first frame carries out the destruction and may shift entries, so its calls are not
  // compared.
  Frame();
  EXPECT_EQ(Frame(), (V{"b"}));
  EXPECT_EQ(um->len, 1);
}

// The two kinds of manager treat a second instance differently: the later AlwaysUpdateManager
// loses its object after a step, while the later UpdateManager becomes the shared instance.
TEST_F(Dispatch, SecondAlwaysUpdateManagerRemovesItselfSecondUpdateManagerTakesOver) {
  auto& first = e.CreateObject("A1").AddComponent<AlwaysUpdateManager>();
  first.ManagedAwake();
  engine::Ref<engine::GameObject> second(&e.CreateObject("A2"));
  second->AddComponent<AlwaysUpdateManager>().ManagedAwake();
  e.Step(0.02f);
  EXPECT_FALSE(second);
  EXPECT_EQ(AlwaysUpdateManager::Instance.get(), &first);

  auto& a = Make("a");
  um->Add(&a);
  auto& um2 = e.CreateObject("U2").AddComponent<UpdateManager>();
  um2.ManagedAwake();
  EXPECT_EQ(UpdateManager::Instance.get(), &um2);
  EXPECT_EQ(Frame(), (V{"a"}));  // the first keeps calling what it holds
}

TEST_F(Dispatch, FixedDispatcherRunsOncePerPhysicsStep) {
  auto& fixed = e.CreateObject("F").AddComponent<FixedUpdateManager>();
  fixed.ManagedAwake();
  auto& a = Make("a");
  fixed.Add(&a);
  // A zero-length step comes before the count, and clearing the journal drops anything it wrote.
  e.Step(0.0f);
  j.clear();
  for (int i = 0; i < 3; ++i) e.Step(1.0f / 60);  // 0.05 s: two steps of 0.02 s
  EXPECT_EQ(j, (V{"a.fixed", "a.fixed"}));
}

// Objects are woken in the order of objs, not of creation: x is made first but y is listed first.
TEST(AwakeStart, ListOrderThenSelfRemovalAndStopOnException) {
  std::vector<std::string> j;
  Engine e;
  Ticker *x = nullptr, *y = nullptr;
  engine::Ref<engine::GameObject> awakeObj, startObj;
  // Inside Instantiate the lists can be filled before the managers run; the awake calls are
  // already in the journal when it returns.
  e.Instantiate([&] {
    x = &e.CreateObject("x").AddComponent<Ticker>("x", &j);
    y = &e.CreateObject("y").AddComponent<Ticker>("y", &j);
    auto& am = e.CreateObject("AwakeManager").AddComponent<AwakeManager>();
    am.objs = {&y->gameObject(), &x->gameObject()};
    awakeObj = &am.gameObject();
    auto& sm = e.CreateObject("StartManager").AddComponent<StartManager>();
    sm.objs = {&x->gameObject()};
    startObj = &sm.gameObject();
    return 0;
  });
  EXPECT_EQ(j, (std::vector<std::string>{"y.awake", "x.awake"}));
  e.Step(0.02f);
  EXPECT_EQ(j.back(), "x.start");
  EXPECT_FALSE(awakeObj);
  EXPECT_FALSE(startObj);

  struct Failing : engine::Component, IAwakable {
    void ManagedAwake() override { throw std::runtime_error("awake failed"); }
  };
  engine::LogCapture log;
  j.clear();
  e.Instantiate([&] {
    auto& bad = e.CreateObject("bad");
    bad.AddComponent<Failing>();
    auto& am = e.CreateObject("AwakeManager2").AddComponent<AwakeManager>();
    am.objs = {&bad, &x->gameObject()};
    awakeObj = &am.gameObject();
    return 0;
  });
  e.Step(0.02f);
  EXPECT_TRUE(j.empty());  // x after the failure is not initialised
  EXPECT_TRUE(awakeObj);   // and the manager stays
  EXPECT_TRUE(log.Contains("awake failed"));

  // An empty list counts as finished, so this manager removes its object too.
  auto& empty = e.CreateObject("Empty").AddComponent<AwakeManager>();
  engine::Ref<engine::GameObject> emptyObj(&empty.gameObject());
  e.Step(0.02f);
  EXPECT_FALSE(emptyObj);
}

// Unlike an explicit Remove, freeing entries during the pass costs no other entry its turn. Here a
// and c are freed while b runs, and d is still called exactly once.
TEST_F(Dispatch, ObjectsFreedDuringThePassAreNotCalledAndNoOtherIsSkipped) {
  e.RegisterScene("Next", [](engine::Scene&) {});
  e.DontDestroyOnLoad(um->gameObject());
  auto &a = Make("a"), &b = Make("b"), &c = Make("c"), &d = Make("d");
  e.DontDestroyOnLoad(b.gameObject());
  e.DontDestroyOnLoad(d.gameObject());
  for (Ticker* t : {&a, &b, &c, &d}) um->Add(t);
  // Out of a frame a load frees the old scene at once: `a` behind the pass and `c` ahead of it.
  b.onUpdate = [&] { e.LoadScene("Next"); };
  // The pass is called directly, not through Step, so that the scene load happens outside a frame.
  um->updatables.Pass(um->len, [](IUpdatable* u) { u->ManagedUpdate(); }, "test");
  EXPECT_EQ(j, (V{"a", "b", "d"}));
  EXPECT_EQ(um->len, 2);
}
