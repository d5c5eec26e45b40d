// Obstacles on the track, the side-to-side patrol, and the leaderboard row.
#include <gtest/gtest.h>

#include "game/run/move_obstacle.h"
#include "game/run/obstacle.h"
#include "game/run/score_box.h"
#include "run_fixture.h"

namespace runtest {
namespace {

// Checks obstacles with a bare scene and no level: a running character is stopped by a fixed one,
// while patrolling ones are watched over frames without a run. Patrol seeds the engine's random
// source and then creates the obstacle, so its first direction repeats from run to run. The later
// tests fill leaderboard rows through the overloads of SetScore and need no run at all.
class Obstacles : public RunScene {
 protected:
  Obstacles() {
    AddGameUIManager();
    AddGameManager();
    LoadSave();
  }
  MoveObstacle& Patrol(float x, int seed) {
    // The seed must be set before the obstacle exists, because its first direction comes from this
    // random source.
    engine.random.Seed(static_cast<std::uint64_t>(seed));
    MoveObstacle* m = engine.Instantiate([&] {
      auto& object = TriggerBox("Moving", game::Layers::Obstacle, {x, 0.0f, 30.0f}, {1.0f, 2.0f, 1.0f});
      object.AddComponent<Obstacle>();
      return &object.AddComponent<MoveObstacle>();
    });
    return *m;
  }
  float X(const MoveObstacle& m) const { return m.transform().position().x; }
};

TEST_F(Obstacles, TouchingAnObstacleDefeatsTheCharacter) {
  engine.Instantiate([&] {
    return &TriggerBox("Obstacle", game::Layers::Obstacle, {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 0.5f})
                .AddComponent<Obstacle>();
  });
  StartRun();
  ASSERT_TRUE(runner.RunUntil([&] { return !Running(); }, 120));
  // The near face is at 5 - 0.25 = 4.75 and the capsule's centre stops one radius short of it. The
  // tolerance covers a frame's step of about 0.1.
  EXPECT_NEAR(CharacterZ(), 5.0f - 0.25f - kCapsuleRadius, 0.15f);
  // The game over screen appears a quarter of a second after the stop, so 0.3 seconds is just
  // enough.
  runner.RunSeconds(0.3);
  EXPECT_EQ(animator->currentStateName(), "Defeated");
  EXPECT_TRUE(GameOverShown());
}

TEST_F(Obstacles, APatrolStartingOutsideIsPutBackAtTheEdgeAndTurns) {
  for (int seed = 1; seed <= 8; ++seed) {  // whichever way it first heads
    SCOPED_TRACE(seed);
    MoveObstacle& m = Patrol(2.9f, seed);
    Frames(1);
    // One frame moves 3 / 60 = 0.05, so from 2.9 either first direction (2.85 or 2.95) is still
    // beyond the edge at 2.8 and is put back onto it.
    EXPECT_FLOAT_EQ(X(m), MoveObstacle::MAX_X);
    EXPECT_EQ(m.dir, -1);
    const float dt = runner.frameSeconds();
    Frames(1);
    EXPECT_NEAR(X(m), MoveObstacle::MAX_X - 3.0f * dt, 1e-5f);
    // Removed before the next seed, so that each pass watches a single patrol.
    engine::Destroy(&m.gameObject());
    Frames(1);
  }
}

TEST_F(Obstacles, APatrolGoesEdgeToEdgeAtThreeUnitsPerSecondAndStopsWhereItIs) {
  MoveObstacle& m = Patrol(0.0f, 3);
  Frames(1);
  const int firstDir = m.dir;
  const float dt = runner.frameSeconds();
  // The first direction is random, so the expected step takes its sign from dir.
  EXPECT_NEAR(X(m), 3.0f * dt * static_cast<float>(firstDir), 1e-5f);
  // Half the way to an edge and the whole way back across: 2.8 + 5.6 units, 2.8 s.
  float lowest = 0.0f, highest = 0.0f;
  // Three seconds cover 9 units, a little more than the 8.4 needed to touch both edges whichever
  // comes first.
  for (int i = 0; i < 60 * 3; ++i) {
    Frames(1);
    lowest = std::min(lowest, X(m));
    highest = std::max(highest, X(m));
  }
  EXPECT_FLOAT_EQ(lowest, MoveObstacle::MIN_X);
  EXPECT_FLOAT_EQ(highest, MoveObstacle::MAX_X);
  EXPECT_FLOAT_EQ(m.transform().position().z, 30.0f);

  m.Stop();
  const float stoppedAt = X(m);
  // A patrol still moving would cover up to 1.5 units in these frames.
  Frames(30);
  EXPECT_FLOAT_EQ(X(m), stoppedAt);
}

TEST_F(Obstacles, BothDirectionsComeUp) {
  int left = 0, right = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    MoveObstacle& m = Patrol(0.0f, seed);
    Frames(1);
    (m.dir < 0 ? left : right) += 1;
    engine::Destroy(&m.gameObject());
    Frames(1);
  }
  // The seeds are fixed, so the counts do not vary between runs. The low bound only rules out a
  // direction that is missing or rare, not an uneven split.
  EXPECT_GT(left, 5);
  EXPECT_GT(right, 5);
}

class ScoreRow : public RunScene {
 protected:
  ScoreBox& Row() {
    auto& canvas = engine.CreateObject("Leaderboard");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& rt = engine::ui::CreateUiObject(canvas, "Row");
    auto& box = rt.gameObject().AddComponent<ScoreBox>();
    box.rectTransform = &rt;
    auto text = [&](const char* name) {
      return &engine::ui::CreateUiObject(rt.gameObject(), name).gameObject().AddComponent<engine::ui::Text>();
    };
    box.positionText = text("Position");
    box.nameText = text("Name");
    box.scoreText = text("Score");
    // The height of 500 and the inactive state are starting marks: they show whether SetScore
    // moved the row and whether it made it visible.
    rt.SetAnchoredPosition({0.0f, 500.0f});
    rt.gameObject().SetActive(false);
    return box;
  }
};

TEST_F(ScoreRow, RowsWithAPositionArePlacedButNotShown) {
  // Rows are 88 apart going down from 0, so y = -88 * (pos - 1); position 10 gives -88 * 9 = -792.
  const struct {
    int pos;
    float y;
  } rows[] = {{1, 0.0f}, {2, -88.0f}, {3, -176.0f}, {10, -792.0f}};
  for (const auto& r : rows) {
    ScoreBox& box = Row();
    box.SetScore(r.pos, "Ana", 120);
    EXPECT_EQ(box.positionText->text, std::to_string(r.pos));
    EXPECT_EQ(box.nameText->text, "Ana");
    EXPECT_EQ(box.scoreText->text, "120");
    EXPECT_FLOAT_EQ(box.rectTransform->anchoredPosition().y, r.y);
    EXPECT_FLOAT_EQ(box.rectTransform->anchoredPosition().x, 0.0f);
    EXPECT_FALSE(box.gameObject().activeSelf());
  }
  // The overload that takes ready-made text must place the row the same way and leave the text
  // unchanged.
  ScoreBox& texted = Row();
  texted.SetScore(2, "Bo", "1.2K");
  EXPECT_EQ(texted.scoreText->text, "1.2K");
  EXPECT_FLOAT_EQ(texted.rectTransform->anchoredPosition().y, -88.0f);
}

TEST_F(ScoreRow, RowsWithoutAPositionAreShownWhereTheyStand) {
  ScoreBox& box = Row();
  box.SetScore("Ana", -5);
  EXPECT_EQ(box.nameText->text, "Ana");
  EXPECT_EQ(box.scoreText->text, "-5");
  // Without a position the field stays empty, the row keeps its height of 500, and this overload
  // switches it on.
  EXPECT_EQ(box.positionText->text, "");
  EXPECT_TRUE(box.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(box.rectTransform->anchoredPosition().y, 500.0f);
  box.SetScore("Bo", "9.9M");
  EXPECT_EQ(box.scoreText->text, "9.9M");
}

}  // namespace
}  // namespace runtest
