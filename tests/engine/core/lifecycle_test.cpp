/*
 * Drives components through creation, activation, enabling and frames, and checks which callbacks
 * they get and when. A Probe appends the name of each callback it logs to a journal, which the
 * tests compare after calls that act at once, such as SetActive, and after Step, which delivers
 * the frame callbacks. Other cases cover a throwing callback, lookup by interface and application
 * focus.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "tests/support/probe.h"

using engine::Engine;
using test::Probe;
using Journal = std::vector<std::string>;

TEST(Lifecycle, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
  Journal j;
  Engine e;
  e.CreateObject("a").AddComponent<Probe>(&j);
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable"}));
  e.Step(1.0f / 60);
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
  e.Step(1.0f / 60);
  // Two frames add up to 0.033 s, past one 0.02 s fixed step, so the journal may also hold a
  // FixedUpdate; counting single names looks past it.
  EXPECT_EQ(std::count(j.begin(), j.end(), "Start"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "Update"), 2);
}

TEST(Lifecycle, RecipeDefersAwakeUntilWholeTreeIsBuilt) {
  Journal j;
  // Tells the outcomes apart: -1 means Awake never ran, 0 that it ran before the recipe assigned
  // the value, 7 that it waited.
  int seenValue = -1;
  Engine e;
  struct Configured : engine::Component {
    int value = 0;
    int* seen;
    explicit Configured(int* s) : seen(s) {}
    void Awake() override { *seen = value; }
  };
  e.Instantiate([&] {
    auto& g = e.CreateObject("built");
    g.AddComponent<Probe>(&j, "p");
    g.AddComponent<Configured>(&seenValue).value = 7;
    EXPECT_TRUE(j.empty());
    return &g;
  });
  EXPECT_EQ(seenValue, 7);
  EXPECT_EQ(j, (Journal{"p.Awake", "p.OnEnable"}));
}

TEST(Lifecycle, InactiveObjectsWakeOnFirstActivationAndToggleEnable) {
  Journal j;
  Engine e;
  auto& parent = e.CreateObject("parent");
  parent.SetActive(false);
  auto& child = parent.CreateChild("child");
  child.AddComponent<Probe>(&j);
  e.Step(0.02f);
  EXPECT_TRUE(j.empty());
  // Activation wakes the child inside this call, with no Step needed.
  parent.SetActive(true);
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable"}));
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  e.Step(0.02f);  // inactive: neither Start nor Update
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable", "OnDisable"}));
  parent.SetActive(true);
  e.Step(0.02f);
  // Awake is not repeated, but Start was still owed from the first activation. No FixedUpdate
  // shows, since the frame's fixed steps come before Start.
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentGetsAwakeButNoStartUntilEnabled) {
  Journal j;
  Engine e;
  auto& g = e.CreateObject("g");
  // Adding the component inside a recipe holds its callbacks back until SetEnabled(false) has run;
  // added directly, it would log OnEnable at once. The object already exists, so the returned 0 is
  // not used.
  e.Instantiate([&] {
    g.AddComponent<Probe>(&j).SetEnabled(false);
    return 0;
  });
  e.Step(0.02f);
  EXPECT_EQ(j, (Journal{"Awake"}));
  g.GetComponent<Probe>()->SetEnabled(true);
  e.Step(0.02f);
  EXPECT_EQ(j, (Journal{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

struct Thrower : engine::Component {
  void Update() override { throw std::runtime_error("boom"); }
};

TEST(Lifecycle, ExceptionInOneCallbackIsLoggedAndOthersStillRun) {
  Journal j;
  engine::LogCapture log;
  Engine e;
  // Created first, so its Update throws before the Probe's turn comes.
  e.CreateObject("bad").AddComponent<Thrower>();
  e.CreateObject("good").AddComponent<Probe>(&j);
  e.Step(0.02f);
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "boom"));
  EXPECT_NE(std::find(j.begin(), j.end(), "Update"), j.end());
}

TEST(Lifecycle, ComponentLookupFindsInterfacesInChildrenAndParents) {
  // Not a Component itself: the lookup has to reach it through the dynamic type of the component.
  struct IThing {
    virtual ~IThing() = default;
  };
  struct Thing : engine::Component, IThing {};
  Engine e;
  auto& root = e.CreateObject("root");
  auto& mid = root.CreateChild("mid");
  auto& leaf = mid.CreateChild("leaf");
  Thing& t = mid.AddComponent<Thing>();
  EXPECT_EQ(root.GetComponentInChildren<IThing>(), &t);
  EXPECT_EQ(leaf.GetComponentInParent<IThing>(), &t);
  EXPECT_EQ(root.GetComponent<IThing>(), nullptr);
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<IThing>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<IThing>(true), &t);
  // The path is relative to root, and it resolves although mid is still inactive.
  EXPECT_EQ(root.FindChild("mid/leaf"), &leaf);
}

TEST(Lifecycle, FocusReachesActiveComponentsInTheNextFrame) {
  Journal j;
  Engine e;
  e.CreateObject("a").AddComponent<Probe>(&j, "a");
  auto& off = e.CreateObject("b");
  off.AddComponent<Probe>(&j, "b");
  off.SetActive(false);
  j.clear();
  e.SendApplicationFocus(false);
  EXPECT_TRUE(j.empty());
  e.Step(0.02f);
  // The message comes ahead of Start and the frame's other callbacks, although it was sent before
  // the frame began.
  EXPECT_EQ(j.front(), "a.Unfocus");
  EXPECT_EQ(std::count(j.begin(), j.end(), "b.Unfocus"), 0);
}
