/*
 * Steps a real Engine by hand and compares what it reports with a fixed expected order. The phase
 * names come from the engine's observer hook, while systems and components append labels to one
 * shared vector of strings, so the position of a label is the moment its callback ran. Components
 * are created first and set going by Step, and a journal is cleared between frames where just the
 * later frame matters. The remaining tests count fixed steps against scaled time and check which
 * components a frame visits.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/probe.h"

using engine::Engine;
using engine::FramePhase;

namespace {

// Labels carry a "sys." prefix so that a system's entry can be told from a component's in the
// shared journal.
struct PhaseSystem : engine::EngineSystem {
  std::vector<std::string>* j;
  explicit PhaseSystem(std::vector<std::string>* journal) : j(journal) {}
  void OnInput(Engine&) override { j->push_back("sys.Input"); }
  void OnFixedStep(Engine&, float) override { j->push_back("sys.PhysicsStep"); }
  void OnAnimate(Engine&, float) override { j->push_back("sys.Animate"); }
  void OnDraw(Engine&) override { j->push_back("sys.Draw"); }
};

// Records the routine and delayed-call phases around the component callbacks.
struct Timed : engine::Component {
  // Borrowed, not owned: the vector has to live as long as the component can still be called.
  std::vector<std::string>* j;
  explicit Timed(std::vector<std::string>* journal) : j(journal) {}
  void Start() override {
    Invoke(
        "later", [this] { j->push_back("DelayedCall"); }, 0.02f);
    // The routine runs up to its first co_await inside this call. Started in frame 1, it therefore
    // resumes in frame 2, the same frame in which the 0.02 s call above falls due.
    StartRoutine(Loop());
  }
  engine::Routine Loop() {
    co_await engine::NextFrame();
    j->push_back("Routine");
    co_await engine::WaitForEndOfFrame();
    j->push_back("EndOfFrameRoutine");
  }
};

// Asks for its own object's destruction in the middle of frame 2. The object still gets the rest
// of that frame, since removal waits for the Destroy phase.
struct DestroyWatcher : engine::Component {
  std::vector<std::string>* j;
  explicit DestroyWatcher(std::vector<std::string>* journal) : j(journal) {}
  void Update() override {
    if (time().frameCount == 2) engine::Destroy(&gameObject());
  }
  void OnDestroy() override { j->push_back("OnDestroy"); }
};

}  // namespace

TEST(FrameOrder, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
  Engine e;
  std::vector<std::string> phases;
  // The engine holds no objects here, so this also shows that phases are reported when they have
  // nothing to do.
  e.phaseObserver = [&](FramePhase p) { phases.push_back(engine::FramePhaseName(p)); };
  e.Step(0.02f);
  EXPECT_EQ(phases, (std::vector<std::string>{"Input", "FixedSteps", "Start", "Update", "Routines", "Animate",
                                              "LateUpdate", "Draw", "EndOfFrame", "Destroy", "SceneLoad"}));
}

TEST(FrameOrder, CallbacksSystemsRoutinesAndDestructionInterleaveAsDocumented) {
  // Declared before the engine and so destroyed after it, because the components and the system
  // keep this pointer.
  std::vector<std::string> j;
  Engine e;
  e.AddSystem<PhaseSystem>(&j);
  auto& g = e.CreateObject("g");
  g.AddComponent<test::Probe>(&j);
  g.AddComponent<Timed>(&j);
  g.AddComponent<DestroyWatcher>(&j);
  e.Step(0.02f);
  // Drops creation and frame 1, including Awake and Start, so that frame 2 can be compared entry
  // for entry.
  j.clear();
  e.Step(0.02f);  // frame 2: one fixed step; the object is destroyed at its end
  // OnDestroy appears twice because both Probe and DestroyWatcher log it, while DestroyWatcher
  // logs no OnDisable.
  EXPECT_EQ(j, (std::vector<std::string>{"sys.Input", "FixedUpdate", "sys.PhysicsStep", "Update", "DelayedCall",
                                         "Routine", "sys.Animate", "LateUpdate", "sys.Draw", "EndOfFrameRoutine",
                                         "OnDisable", "OnDestroy", "OnDestroy"}));
}

TEST(FrameOrder, FixedStepsAccumulateScaledTime) {
  int steps = 0;
  Engine e;
  struct Counter : engine::Component {
    int* n;
    explicit Counter(int* c) : n(c) {}
    void FixedUpdate() override {
      ++*n;
      // Inside a fixed step the delta is the step length, not the 1/60 s of the surrounding frame.
      EXPECT_FLOAT_EQ(time().deltaTime(), 0.02f);
    }
  };
  e.CreateObject("c").AddComponent<Counter>(&steps);
  // Fixed steps come before Start within a frame, so this empty frame gets the counter started
  // before any time is counted.
  e.Step(0.0f);  // Start runs; no time passes
  // A frame is shorter than a step, so the remainder has to carry over: 0.0167 s runs none, 0.0333
  // s runs one and leaves 0.0133 s.
  for (int i = 0; i < 60; ++i) e.Step(1.0f / 60);
  EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
  e.time.timeScale = 0.0f;
  for (int i = 0; i < 60; ++i) e.Step(1.0f / 60);
  EXPECT_EQ(steps, 50);
  e.time.timeScale = 1.0f;
  // Replayed whole, this second would add 50 steps; the bound allows 17.
  e.Step(1.0f);  // a long frame is capped, not replayed whole
  EXPECT_LE(steps, 50 + 17);
}

// A frame walks only the components that take a callback; the others drop out after their first
// frame, and those that do keep their creation order through inactivity and destruction.
TEST(FrameOrder, CallbacksWalkOnlyTheComponentsThatOverrideThem) {
  struct Quiet : engine::Component {};
  struct Ticking : engine::Component {
    std::string tag;
    // Null until the loop below sets it, which must happen before the first Step because Update
    // dereferences it.
    std::vector<std::string>* journal = nullptr;
    void Update() override { journal->push_back(tag); }
  };
  struct Late : engine::Component {
    void LateUpdate() override {}
  };
  std::vector<std::string> j;
  engine::Engine e;
  std::vector<engine::GameObject*> ticking;
  for (int i = 0; i < 6; ++i) {
    auto& g = e.CreateObject("o");
    for (int q = 0; q < 10; ++q) g.AddComponent<Quiet>();
    auto& t = g.AddComponent<Ticking>();
    t.tag = std::to_string(i);
    t.journal = &j;
    ticking.push_back(&g);
  }
  e.CreateObject("late").AddComponent<Late>();
  for (int i = 0; i < 3; ++i) e.Step(0.02f);
  EXPECT_EQ(e.callerCount(engine::FrameCallback::Update), 6u);
  EXPECT_EQ(e.callerCount(engine::FrameCallback::LateUpdate), 1u);
  EXPECT_EQ(e.callerCount(engine::FrameCallback::FixedUpdate), 0u);

  ticking[1]->SetActive(false);
  e.Destroy(ticking[3]);
  // This frame carries out the destruction; the journal is then cleared so the next one shows a
  // settled order.
  e.Step(0.02f);
  j.clear();
  e.Step(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"0", "2", "4", "5"}));
  ticking[1]->SetActive(true);
  j.clear();
  e.Step(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"0", "1", "2", "4", "5"}));
  // The reactivated component counts again and the destroyed one does not: 6 - 1 = 5.
  EXPECT_EQ(e.callerCount(engine::FrameCallback::Update), 5u);
}
