#include <cmath>

#include "anim_fixture.h"
#include "engine/core/log.h"

namespace animtest {
namespace {

// A character-like controller: idle until "Throw", then a looping throw whose speed is
// "FireRate" and which calls "Shoot" half-way through each 1 s cycle; "Stop" goes back to idle.
constexpr const char* kThrower = R"({
  "parameters": [{"name": "FireRate", "type": "float", "default": 1.25},
                 {"name": "Throw", "type": "trigger"}, {"name": "Stop", "type": "trigger"},
                 {"name": "Moving", "type": "bool"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "transitions": [{"to": "Throw", "conditions": [{"parameter": "Throw"}]},
                     {"to": "Walk", "conditions": [{"parameter": "Moving"}]}]},
    {"name": "Throw", "length": 1, "loop": true, "speedParameter": "FireRate",
     "events": [{"function": "Shoot", "normalizedTime": 0.5}]},
    {"name": "Walk", "length": 1, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Moving", "mode": "ifNot"}]}]}
  ],
  "anyState": [{"to": "Idle", "conditions": [{"parameter": "Stop"}]}]
})";

class AnimatorTest : public AnimFixture {
 protected:
  void SetUp() override {
    animator = &MakeAnimator(kThrower, &object);
    gun = &object->AddComponent<Receiver>(std::vector<std::string>{"Shoot"});
  }
  // Shots a throw at `rate` fires in `seconds` of play from the start of its cycle: one at
  // (k + 0.5) / rate for every k that falls inside.
  static int ExpectedShots(double rate, double seconds) {
    return static_cast<int>(std::floor(seconds * rate - 0.5)) + 1;
  }
  engine::GameObject* object = nullptr;
  Animator* animator = nullptr;
  Receiver* gun = nullptr;
};

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndAreConsumedWhenTaken) {
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->SetTrigger("Throw");
  EXPECT_TRUE(animator->IsTriggerSet("Throw"));
  runner.Step();
  EXPECT_EQ(animator->currentStateName(), "Throw");
  EXPECT_FALSE(animator->IsTriggerSet("Throw"));

  // A trigger no transition of the current state uses stays set until one does.
  animator->SetTrigger("Throw");
  runner.RunFrames(5);
  EXPECT_TRUE(animator->IsTriggerSet("Throw"));
  animator->ResetTrigger("Throw");
  EXPECT_FALSE(animator->IsTriggerSet("Throw"));

  animator->SetTrigger("Stop");  // from any state
  runner.Step();
  EXPECT_EQ(animator->currentStateName(), "Idle");
  runner.RunFrames(3);
  EXPECT_EQ(animator->currentStateName(), "Idle");  // not re-entered: its trigger was spent
  EXPECT_LT(animator->normalizedTime(), 0.1f);
}

TEST_F(AnimatorTest, BoolsHoldTransitionsWhileTheyLast) {
  animator->SetBool("Moving", true);
  EXPECT_TRUE(animator->GetBool("Moving"));
  runner.Step();
  EXPECT_EQ(animator->currentStateName(), "Walk");
  runner.RunFrames(10);
  EXPECT_EQ(animator->currentStateName(), "Walk");
  animator->SetBool("Moving", false);
  runner.Step();
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, DoublingFireRateDoublesTheShootRate) {
  for (float rate : {1.25f, 2.5f}) {
    SCOPED_TRACE(rate);
    animator->SetFloat("FireRate", rate);
    EXPECT_FLOAT_EQ(animator->GetFloat("FireRate"), rate);
    animator->Play("Throw");
    gun->journal.clear();
    gun->times.clear();
    const double start = engine.time.time;
    runner.RunFrames(590);  // 9.83 s: no shot falls on a frame boundary at either rate
    const double played = engine.time.time - start;
    EXPECT_EQ(static_cast<int>(gun->journal.size()), ExpectedShots(rate, played));
    for (std::size_t i = 1; i < gun->times.size(); ++i)
      EXPECT_NEAR(gun->times[i] - gun->times[i - 1], 1.0 / rate, 1.0 / 60 + 1e-6);
  }
}

TEST_F(AnimatorTest, ALongStepFiresEachCrossedEventOncePerCrossingInOrder) {
  WriteController("Two", R"({"states": [{"name": "Loop", "length": 1, "loop": true,
      "events": [{"function": "Late", "normalizedTime": 0.8}, {"function": "Shoot", "normalizedTime": 0.5}]}]})");
  auto& both = object->AddComponent<Receiver>(std::vector<std::string>{"Shoot", "Late"});
  ASSERT_TRUE(animator->LoadController("Animations/Two"));
  animator->Advance(2.6f);  // crosses 0.5, 0.8, 1.5, 1.8 and 2.5
  EXPECT_EQ(both.journal, (std::vector<std::string>{"Shoot", "Late", "Shoot", "Late", "Shoot"}));
  animator->Advance(0.15f);  // 2.6 -> 2.75: nothing
  animator->Advance(0.05f);  // -> 2.8: an event exactly at the end of a step waits for the next step
  EXPECT_EQ(both.journal.size(), 5u);
  animator->Advance(0.01f);
  EXPECT_EQ(both.journal.size(), 6u);
}

TEST_F(AnimatorTest, AnAnimatorSwitchedOffDoesNothingAndFiresNothing) {
  animator->Play("Throw");
  animator->SetEnabled(false);
  animator->SetTrigger("Stop");
  runner.RunFrames(180);
  EXPECT_TRUE(gun->journal.empty());
  EXPECT_EQ(animator->currentStateName(), "Throw");
  EXPECT_EQ(animator->normalizedTime(), 0.0f);
  animator->Advance(1.0f);  // a direct step is refused too
  EXPECT_TRUE(gun->journal.empty());

  animator->SetEnabled(true);  // picks up where it stood, with its trigger still set
  runner.Step();
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // An inactive object's animator is off as well.
  animator->Play("Throw");
  object->SetActive(false);
  runner.RunFrames(120);
  EXPECT_TRUE(gun->journal.empty());
}

TEST_F(AnimatorTest, AReceiverThatStopsTheAnimatorStopsTheRestOfTheStep) {
  animator->Play("Throw");
  gun->onEvent = [&](const std::string&) { animator->SetEnabled(false); };
  animator->Advance(3.0f);  // would cross three shots
  EXPECT_EQ(gun->journal.size(), 1u);
}

TEST_F(AnimatorTest, PausedGameTimeHoldsScaledAnimatorsButNotUnscaledOnes) {
  auto& other = engine.CreateObject("Menu").AddComponent<Animator>(animator->controller());
  auto& menuRx = other.gameObject().AddComponent<Receiver>(std::vector<std::string>{"Shoot"});
  other.updateMode = AnimatorUpdateMode::Unscaled;
  animator->Play("Throw");
  other.Play("Throw");
  engine.time.timeScale = 0.0f;
  runner.RunFrames(120);  // 2 s of real time at 1.25 cycles a second
  EXPECT_TRUE(gun->journal.empty());
  EXPECT_EQ(static_cast<int>(menuRx.journal.size()), ExpectedShots(1.25, 2.0));
}

TEST_F(AnimatorTest, ExitTimeLeadsOnFromAOneShotStateAndItsEndEventFiresOnce) {
  WriteController("Pop", R"({"parameters": [{"name": "Spawn", "type": "trigger"}],
    "states": [{"name": "Hidden", "length": 1, "transitions": [{"to": "Show", "conditions": [{"parameter": "Spawn"}]}]},
               {"name": "Show", "length": 0.5, "events": [{"function": "AnimationEnd", "normalizedTime": 1}],
                "transitions": [{"to": "Hidden", "exitTime": 1}]}]})");
  auto& rx = object->AddComponent<Receiver>(std::vector<std::string>{"AnimationEnd"});
  ASSERT_TRUE(animator->LoadController("Animations/Pop"));
  animator->SetTrigger("Spawn");
  runner.Step();
  EXPECT_EQ(animator->currentStateName(), "Show");
  runner.RunFrames(28);  // 29 frames: 0.483 s into the half-second clip
  EXPECT_TRUE(rx.journal.empty());
  runner.Step();
  EXPECT_EQ(rx.journal.size(), 1u);
  runner.Step();
  EXPECT_EQ(animator->currentStateName(), "Hidden");
  runner.RunFrames(60);
  EXPECT_EQ(rx.journal.size(), 1u);
}

TEST_F(AnimatorTest, UnknownNamesAreWarnedOnceAndIgnored) {
  engine::LogCapture log;
  animator->SetTrigger("Jump");
  animator->SetTrigger("Jump");
  animator->SetFloat("Throw", 2.0f);  // a trigger, not a float
  animator->Play("Fly");
  EXPECT_EQ(log.Count(engine::LogType::Warning), 3);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // An event nobody answers is reported once.
  WriteController("Lonely", R"({"states": [{"name": "L", "length": 1, "loop": true,
      "events": [{"function": "Nobody", "normalizedTime": 0.5}]}]})");
  ASSERT_TRUE(animator->LoadController("Animations/Lonely"));
  log.Clear();
  animator->Advance(2.2f);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
  EXPECT_TRUE(log.Contains("Nobody"));
}

}  // namespace
}  // namespace animtest
