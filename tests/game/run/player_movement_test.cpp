#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/run/run_fixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kEdge = 3.8f;

// A phone held upright, 1080 pixels wide; touches are scripted as the mouse's left button.
class RunMovementTest : public runtest::RunScene {
 protected:
  RunMovementTest() { engine.screen.SetSize(1080, 1920); }
  void Press(float x) { input.QueuePointerDown({x, 900.0f}); }
  void Release(float x) { input.QueuePointerUp({x, 900.0f}); }
  glm::vec3 Position() const { return character->transform().position(); }
  bool Registered(IUpdatable* u) const { return updates->updatables.IndexOf(u) >= 0; }
};

struct Lane {
  float touchX;
  float target;
};

class SteeringTest : public RunMovementTest, public testing::WithParamInterface<Lane> {};

// The middle half of the screen spans the track: a = (x - 540) / 540 * 2, edges beyond |a| = 1.
TEST_P(SteeringTest, TheTouchedLaneIsApproachedBySevenPerSecondOfTheGap) {
  const Lane lane = GetParam();
  const glm::vec3 start = Position();
  movement->StartGame();
  Press(lane.touchX);
  Frames(1);
  EXPECT_NEAR(movement->finalPosX, lane.target, 1e-5f);
  EXPECT_NEAR(movement->currentPosX, lane.target * kDt * 7.0f, 1e-5f);
  EXPECT_NEAR(Position().x, movement->currentPosX, 1e-5f);
  EXPECT_NEAR(Position().z, start.z + kDt * 6.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Position().y, start.y);

  Frames(179);  // three seconds in all: (53/60)^180 of the gap is left
  EXPECT_NEAR(Position().x, lane.target, 1e-4f);
  EXPECT_NEAR(Position().z, start.z + 3.0f * 6.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(LanesOfAWideScreen, SteeringTest,
                         testing::Values(Lane{540, 0.0f}, Lane{810, kEdge}, Lane{405, -1.9f}, Lane{675, 1.9f},
                                         Lane{270, -kEdge}, Lane{100, -kEdge}, Lane{0, -kEdge}, Lane{1000, kEdge},
                                         Lane{1080, kEdge}));

TEST_F(RunMovementTest, NothingMovesBeforeTheRunStartsEvenWhileTheScreenIsHeld) {
  const glm::vec3 start = Position();
  Press(810);
  Frames(30);
  EXPECT_TRUE(movement->isMoving);
  EXPECT_EQ(Position(), start);
  movement->StartGame();
  Frames(1);
  EXPECT_NEAR(Position().x, kEdge * kDt * 7.0f, 1e-5f);
}

TEST_F(RunMovementTest, ReleasingKeepsTheLastLaneAndAMovingPointerNoLongerSteers) {
  movement->StartGame();
  Press(810);
  Frames(5);
  Release(810);
  Frames(1);
  EXPECT_FALSE(movement->isMoving);
  const float x = Position().x;
  EXPECT_LT(x, kEdge);
  input.QueueMousePosition({100, 900});
  Frames(180);
  EXPECT_FLOAT_EQ(movement->finalPosX, kEdge);
  EXPECT_NEAR(Position().x, kEdge, 1e-4f);
}

TEST_F(RunMovementTest, TheScreenWidthIsTakenOnceAtRunStart) {
  movement->StartGame();
  engine.screen.SetSize(540, 960);
  Press(405);  // the left half-lane of the 1080-wide screen; would be the right edge of a 540-wide one
  Frames(1);
  EXPECT_NEAR(movement->finalPosX, -1.9f, 1e-5f);
}

TEST_F(RunMovementTest, AFrameLongerThanASeventhOfASecondOvershootsWithinTheTrack) {
  movement->StartGame();
  runner.SetFrameSeconds(0.25f);
  Press(405);
  Frames(1);
  EXPECT_NEAR(movement->currentPosX, -1.9f * 0.25f * 7.0f, 1e-4f);  // -3.325, past -1.9
  Frames(1);
  EXPECT_NEAR(movement->currentPosX, -3.325f + (-1.9f + 3.325f) * 1.75f, 1e-4f);
  Press(0);
  Frames(1);
  EXPECT_FLOAT_EQ(movement->currentPosX, -kEdge);  // the step would reach -7.6
}

TEST_F(RunMovementTest, ASecondStartGameChangesNothing) {
  movement->StartGame();
  Frames(10);
  EXPECT_EQ(animator->currentStateName(), "Throw");
  const int registered = updates->len;
  player->StartGame();
  EXPECT_EQ(updates->len, registered);
  EXPECT_FALSE(animator->IsTriggerSet("Run"));
  EXPECT_FALSE(animator->IsTriggerSet("Throw"));
  Frames(1);
  EXPECT_EQ(animator->currentStateName(), "Throw");
}

struct RunEnd {
  const char* name;
  void (*operation)(Player&);
  const char* finalState;
};

class RunEndTest : public RunMovementTest, public testing::WithParamInterface<RunEnd> {
 protected:
  RunEndTest() {
    LoadSave();
    AddGameUIManager();
    AddGameManager();
  }
};

TEST_P(RunEndTest, TheCharacterStopsIgnoresTouchesAndPlaysItsEnd) {
  movement->StartGame();
  Press(810);
  Frames(20);
  engine::LogCapture log;
  GetParam().operation(*player);
  EXPECT_TRUE(log.Contains("hasWon = False"));  // the level is reported lost at once
  EXPECT_FALSE(Registered(movement));
  EXPECT_TRUE(animator->IsTriggerSet("Stop"));
  const glm::vec3 stopped = Position();
  Release(810);
  Press(100);
  runner.RunSeconds(0.2);
  EXPECT_FALSE(GameOverShown());
  runner.RunSeconds(0.1);
  EXPECT_TRUE(GameOverShown());  // a quarter of a second after the stop
  Frames(60);
  EXPECT_TRUE(movement->isMoving);  // the release no longer reaches it: the handlers are gone
  EXPECT_FLOAT_EQ(movement->finalPosX, kEdge);
  EXPECT_EQ(Position(), stopped);
  EXPECT_EQ(animator->currentStateName(), GetParam().finalState);
}

INSTANTIATE_TEST_SUITE_P(DeathAndDefeat, RunEndTest,
                         testing::Values(RunEnd{"Die", [](Player& p) { p.Die(); }, "Dead"},
                                         RunEnd{"DefeatByObstacle", [](Player& p) { p.DefeatByObstacle(); },
                                                "Defeated"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunMovementTest, DeathAndDefeatMayFollowEachOther) {
  movement->StartGame();
  Frames(5);
  movement->Die();
  movement->Die();
  Frames(60);
  EXPECT_EQ(animator->currentStateName(), "Dead");
  movement->StopAndDefeat();
  Frames(60);
  EXPECT_FALSE(Registered(movement));
  EXPECT_EQ(animator->currentStateName(), "Defeated");
}

// The actions are static and outlive the character: once it is gone they must not call into it, and
// the next scene's character owns the shared instance.
TEST_F(RunMovementTest, ADestroyedCharacterLeavesNoHandlersOnTheSharedActions) {
  std::shared_ptr<GameInputActions> old = PlayerMovement::Input;
  ASSERT_TRUE(old);
  EXPECT_EQ(old->Player().Click().performed.listenerCount(), 1);

  auto& next = engine.CreateObject("NextCharacter").AddComponent<PlayerMovement>();
  EXPECT_NE(PlayerMovement::Input, old);
  std::shared_ptr<GameInputActions> current = PlayerMovement::Input;

  engine::Destroy(character);
  Frames(1);
  EXPECT_EQ(old->asset(), nullptr);  // disposed: it no longer listens to the devices
  EXPECT_EQ(PlayerMovement::Input, current);
  Press(810);
  Frames(1);
  EXPECT_TRUE(next.isMoving);

  engine::Destroy(&next.gameObject());
  Frames(1);
  EXPECT_FALSE(PlayerMovement::Input);
  Press(100);
  Frames(1);  // nothing left to call
}

// The turn takes 1 / 1.5 s after the 1.5 s pose, the walk to the spawn point 1 s whatever the
// distance, then the character walks on through its controller at 4.5 units per second.
class IslandWalkTest : public RunMovementTest {
 protected:
  IslandWalkTest() {
    spawn = &engine.CreateObject("IslandSpawnPoint");
    spawn->transform().SetPosition({0.0f, 1.0f, 40.0f});
    finishAnimation->SetTargets(spawn);
    camera = &MainCamera(character, {0.0f, 8.0f, -10.0f}, 6.0f);
    free = &AddFreeMovement();
    LoadSave();
    AddGameUIManager();
    AddGameManager();
  }
  double Now() const { return engine.time.time; }

  engine::GameObject* spawn = nullptr;
  CameraFollowTarget* camera = nullptr;
  FreePlayerMovement* free = nullptr;
};

// The run itself is left out (no bullets in flight): a bullet leaving the dispatcher makes the next
// registered object skip that frame, which would blur the timeline.
TEST_F(IslandWalkTest, FinishPoseTurnWalkToTheSpawnPointAndTheBridgeWalk) {
  character->transform().SetPosition({3.0f, 1.0f, 12.0f});
  player->RunCompleted();
  const double t0 = Now();
  const glm::vec3 pose = Position();
  EXPECT_FALSE(Registered(movement));
  EXPECT_FALSE(controller->enabled());
  EXPECT_FALSE(animator->IsTriggerSet("Run"));
  EXPECT_NEAR(character->transform().forward().z, -1.0f, 1e-5f);

  // Standing facing the camera for 1.5 s; the press handlers stay but have nothing to drive.
  Press(100);
  runner.RunSeconds(1.45);
  EXPECT_EQ(animator->currentStateName(), "Finished");
  EXPECT_FALSE(Registered(finishAnimation));
  EXPECT_EQ(Position(), pose);
  EXPECT_NEAR(character->transform().forward().z, -1.0f, 1e-5f);

  ASSERT_TRUE(runner.RunUntil([&] { return finishAnimation->stopRotation; }, 300));
  EXPECT_NEAR(Now() - t0, 1.5 + 1.0 / 1.5, 2.5 * kDt);
  EXPECT_NEAR(character->transform().forward().z, 1.0f, 1e-6f);
  EXPECT_TRUE(animator->GetBool("Moving"));
  EXPECT_EQ(finishAnimation->startPos, pose);
  EXPECT_EQ(finishAnimation->endPos, spawn->transform().position());

  // The walk started in the frame the turn ended.
  EXPECT_FLOAT_EQ(finishAnimation->walkCounter, kDt);
  Frames(29);  // half of the one-second walk, in a straight line
  const glm::vec3 half = pose + (spawn->transform().position() - pose) * 0.5f;
  EXPECT_NEAR(Position().x, half.x, 1e-4f);
  EXPECT_NEAR(Position().y, half.y, 1e-4f);
  EXPECT_NEAR(Position().z, half.z, 1e-4f);

  ASSERT_TRUE(runner.RunUntil([&] { return finishAnimation->movingCC; }, 120));
  EXPECT_NEAR(Now() - t0, 1.5 + 1.0 / 1.5 + 1.0, 3.5 * kDt);
  EXPECT_FALSE(finishAnimation->startLerping);
  EXPECT_TRUE(controller->enabled());
  // At the spawn point, and already one frame of the bridge walk on.
  EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Position().z, 40.0f + 4.5f * kDt, 1e-4f);
  EXPECT_FLOAT_EQ(camera->speed, 4.5f);
  EXPECT_EQ(camera->offset, glm::vec3(0.0f, 12.0f, -14.0f));

  Frames(60);
  EXPECT_NEAR(Position().z, 40.0f + 4.5f * 61.0f * kDt, 1e-3f);
  EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
}

TEST_F(IslandWalkTest, TheLastPlankGivesOneMoreSecondOfWalkingThenFreeMovement) {
  movement->RunCompleted();
  ASSERT_TRUE(runner.RunUntil([&] { return finishAnimation->movingCC; }, 400));
  EXPECT_FALSE(free->joystick->gameObject().activeSelf());  // hidden during the run
  player->Finish();
  const float z = Position().z;
  Frames(59);
  EXPECT_NEAR(Position().z, z + 4.5f * 59.0f * kDt, 1e-3f);
  EXPECT_FALSE(Registered(free));
  EXPECT_FALSE(NextLevelButtonShown());
  Frames(2);
  EXPECT_TRUE(NextLevelButtonShown());
  EXPECT_FALSE(NextLevelButtonPressable());  // that waits for the wood to run out
  EXPECT_EQ(character->GetComponent<PlayerFinishAnimation>(), nullptr);
  EXPECT_TRUE(Registered(free));
  EXPECT_EQ(FreePlayerMovement::Input, PlayerMovement::Input);
  EXPECT_TRUE(free->joystick->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(camera->speed, 15.0f);
  const float stoppedAt = Position().z;
  Frames(30);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_NEAR(Position().z, stoppedAt, 1e-5f);  // nothing walks without the stick
}

TEST_F(IslandWalkTest, AnUnpaidIslandPlankStopsTheWalkWhereItIs) {
  movement->RunCompleted();
  ASSERT_TRUE(runner.RunUntil([&] { return finishAnimation->movingCC; }, 400));
  Frames(20);
  player->Defeat();
  EXPECT_TRUE(GameOverShown());  // at once
  const glm::vec3 at = Position();
  EXPECT_FALSE(Registered(finishAnimation));
  EXPECT_FALSE(animator->GetBool("Moving"));
  Frames(90);
  EXPECT_EQ(Position(), at);
  EXPECT_EQ(animator->currentStateName(), "Defeated");
  EXPECT_FALSE(Registered(free));
}

}  // namespace
