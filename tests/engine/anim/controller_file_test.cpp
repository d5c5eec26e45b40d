/*
 * These tests pin down the controller file format and what loading does with good, bad, missing
 * and shared files. Each test writes JSON into the fixture's temporary content folder. Parsing is
 * checked by calling AnimatorController::Load directly and reading the result or the captured log.
 * Loading through Animator components then shows what is shared between them: a good controller
 * and the report of a failed one.
 */
#include "anim_fixture.h"
#include "engine/core/log.h"

namespace animtest {
namespace {

using ControllerFileTest = AnimFixture;

// The states are listed with Throw first and Idle second, and Idle refers to Throw by name, so the
// test covers a default state that is not the first one and names that must be turned into
// indices.
TEST_F(ControllerFileTest, AcceptsAFullControllerAndResolvesItsNames) {
  WriteController("Full", R"({
    "parameters": [{"name": "FireRate", "type": "float", "default": 1.25},
                   {"name": "Run", "type": "trigger"}, {"name": "Moving", "type": "bool", "default": true},
                   {"name": "Lives", "type": "int", "default": 3}],
    "defaultState": "Idle",
    "states": [
      {"name": "Throw", "length": 0.8, "loop": true, "speedParameter": "FireRate",
       "events": [{"function": "Shoot", "normalizedTime": 0.5}, {"function": "Early", "seconds": 0.1}]},
      {"name": "Idle", "length": 1, "transitions": [
         {"to": "Throw", "conditions": [{"parameter": "Run"}, {"parameter": "Moving"},
                                         {"parameter": "Lives", "mode": "greater", "threshold": 0}]}]}
    ],
    "anyState": [{"to": "Idle", "conditions": [{"parameter": "Moving", "mode": "ifNot"}]}]
  })");
  auto c = AnimatorController::Load(engine.resources, "Animations/Full");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->states()[c->defaultState()].name, "Idle");
  const auto& thr = c->states()[c->FindState("Throw")];
  // The speed parameter is kept as an index into the parameters, the same one FindParameter
  // returns, and not as a name.
  EXPECT_EQ(thr.speedParameter, c->FindParameter("FireRate"));
  ASSERT_EQ(thr.events.size(), 2u);
  // Early is written second in the file but comes first here, as 0.1 s is before Shoot.
  EXPECT_EQ(thr.events[0].function, "Early");  // sorted by time
  // Normalized times are converted to seconds using the state's length: 0.5 * 0.8 = 0.4.
  EXPECT_FLOAT_EQ(thr.events[1].seconds, 0.4f);
  const auto& t = c->states()[c->FindState("Idle")].transitions.at(0);
  EXPECT_EQ(t.to, c->FindState("Throw"));
  // Neither of the first two conditions gives a mode, so the kind follows from the parameter's
  // type: a trigger becomes Trigger and a bool becomes If.
  EXPECT_EQ(t.conditions[0].kind, ConditionKind::Trigger);
  EXPECT_EQ(t.conditions[1].kind, ConditionKind::If);
  // Bool defaults are stored as floats, with true as 1.
  EXPECT_EQ(c->parameters()[c->FindParameter("Moving")].defaultValue, 1.0f);
}

// Each bad file is refused whole, and the log line names the file and the field at fault.
TEST_F(ControllerFileTest, RefusesBadFilesNamingFileAndField) {
  struct Case {
    const char* text;
    // Text the log line must contain: the place in the file, a colon and the field, or only the
    // place when the document itself cannot be used.
    const char* field;
  };
  // Each text is meant to have a single fault, so that one error can be tied to one field. The
  // unknown target "B", for instance, comes with an exitTime, because a transition with neither
  // conditions nor an exit time is refused for its conditions. Limits show up here too: a length
  // of 0, an event at 2 s in a 1 s state and two keys at the same time are all refused.
  const Case cases[] = {
      {"{ not json", "(root)"},
      {"[]", "(root)"},
      {R"({"states": []})", "(root): states"},
      {R"({"states": [{"length": 1}]})", "states[0]: name"},
      {R"({"states": [{"name": "A", "length": 0}]})", "states[0]: length"},
      {R"({"states": [{"name": "A", "length": "1"}]})", "states[0]: length"},
      {R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})", "states[1]: name"},
      {R"({"states": [{"name": "A", "length": 1, "speedParameter": "FireRate"}]})", "states[0]: speedParameter"},
      {R"({"states": [{"name": "A", "length": 1, "events": [{"function": "Shoot", "normalizedTime": 1.5}]}]})",
       "states[0].events[0]: normalizedTime"},
      {R"({"states": [{"name": "A", "length": 1, "events": [{"function": "Shoot"}]}]})",
       "states[0].events[0]: normalizedTime"},
      {R"({"states": [{"name": "A", "length": 1, "events": [{"function": "S", "seconds": 2}]}]})",
       "states[0].events[0]: seconds"},
      {R"({"states": [{"name": "A", "length": 1, "transitions": [{"to": "B", "exitTime": 1}]}]})",
       "states[0].transitions[0]: to"},
      {R"({"states": [{"name": "A", "length": 1, "transitions": [{"to": "A"}]}]})",
       "states[0].transitions[0]: conditions"},
      {R"({"states": [{"name": "A", "length": 1, "transitions": [{"to": "A", "conditions": [{"parameter": "Go"}]}]}]})",
       "states[0].transitions[0].conditions[0]: parameter"},
      {R"({"parameters": [{"name": "F", "type": "float"}],
           "states": [{"name": "A", "length": 1, "transitions": [{"to": "A", "conditions": [{"parameter": "F"}]}]}]})",
       "states[0].transitions[0].conditions[0]: mode"},
      {R"({"parameters": [{"name": "T", "type": "trigger"}],
           "states": [{"name": "A", "length": 1, "transitions": [{"to": "A", "conditions": [
              {"parameter": "T", "mode": "greater"}]}]}]})",
       "states[0].transitions[0].conditions[0]: mode"},
      {R"({"parameters": [{"name": "X", "type": "vector"}], "states": [{"name": "A", "length": 1}]})",
       "parameters[0]: type"},
      {R"({"parameters": [{"name": "X", "type": "bool"}, {"name": "X", "type": "bool"}],
           "states": [{"name": "A", "length": 1}]})",
       "parameters[1]: name"},
      {R"({"defaultState": "B", "states": [{"name": "A", "length": 1}]})", "(root): defaultState"},
      {R"({"states": [{"name": "A", "length": 1, "tracks": [{"property": "localScale.x", "keys": [[0, 1], [0, 2]]}]}]})",
       "states[0].tracks[0]: keys[1]"},
      {R"({"states": [{"name": "A", "length": 1, "tracks": [{"property": "alpha", "keys": [[0, "x"]]}]}]})",
       "states[0].tracks[0]: keys[0]"},
      {R"({"states": [{"name": "A", "length": 1}], "anyState": [{"to": "Z", "exitTime": 0}]})", "anyState[0]: to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case overwrites the same file, so the test relies on Load reading and reporting it
    // afresh on each call.
    WriteController("Bad", c.text);
    engine::LogCapture log;
    EXPECT_FALSE(AnimatorController::Load(engine.resources, "Animations/Bad"));
    // Exactly one error is expected, so loading must not go on to report follow-up faults. A wrong
    // count ends the whole test here, and the remaining cases are not run.
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Animations/Bad.json")) << log.Entries()[0].message;
    EXPECT_TRUE(log.Contains(c.field)) << log.Entries()[0].message;
  }
}

TEST_F(ControllerFileTest, AMissingOrRefusedFileLeavesTheAnimatorEmptyAndIsLoggedOnce) {
  WriteController("Broken", R"({"states": [{"name": "A"}]})");
  engine::LogCapture log;
  auto& a = engine.CreateObject("A").AddComponent<Animator>();
  auto& b = engine.CreateObject("B").AddComponent<Animator>();
  EXPECT_FALSE(a.LoadController("Animations/Broken"));
  // The second animator asks for the same broken path and is refused as well, but without a second
  // log entry.
  EXPECT_FALSE(b.LoadController("Animations/Broken"));
  EXPECT_FALSE(a.LoadController("Animations/Nowhere"));
  // Three refused loads give two errors: one for Broken, shared by both animators, and one for
  // Nowhere.
  EXPECT_EQ(log.Count(engine::LogType::Error), 2);
  EXPECT_TRUE(log.Contains("states[0]: length"));
  EXPECT_TRUE(log.Contains("Nowhere"));
  // An empty animator takes parameters and steps without effect.
  a.SetTrigger("Run");
  // Frames are run so that the animation system also steps the animators that have no controller.
  runner.RunFrames(3);
  // With no controller there is no current state, and the name reads as empty.
  EXPECT_EQ(a.currentStateName(), "");
}

TEST_F(ControllerFileTest, SharesOneControllerPerPath) {
  WriteController("Shared", R"({"states": [{"name": "A", "length": 1}]})");
  auto& a = engine.CreateObject("A").AddComponent<Animator>();
  auto& b = engine.CreateObject("B").AddComponent<Animator>();
  ASSERT_TRUE(a.LoadController("Animations/Shared"));
  ASSERT_TRUE(b.LoadController("Animations/Shared"));
  // Both animators must hold the very same controller, not two equal ones parsed from the same
  // file.
  EXPECT_EQ(a.controller(), b.controller());
}

}  // namespace
}  // namespace animtest
