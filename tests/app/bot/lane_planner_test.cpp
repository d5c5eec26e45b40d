#include "app/bot/lane_planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/bot/bot_hands.h"
#include "app/bot/track_reader.h"
#include "game/run/level.h"
#include "game/run/move_obstacle.h"
#include "game/run/obstacle.h"
#include "tests/game/run/run_fixture.h"

namespace {

using bot::Shooter;
using bot::Target;

// A fire rate of 1.25 throws 1.5625 volleys a second.
constexpr Shooter kGun{4, 1, 1.5625f};

TEST(Breakable, CountsTheVolleysThatLandBeforeContact) {
  struct Case {
    const char* name;
    Target target;
    Shooter gun;
    float x, fromZ;
    bool breakable;
  };
  const Case cases[] = {
      {"one bullet breaks it, far off", {0, 15, 4}, kGun, 0, 0, true},
      {"needs more volleys than the run leaves", {0, 15, 60}, kGun, 0, 0, false},
      {"a long run leaves enough for a tough one", {0, 40, 24}, kGun, 0, 0, true},
      {"already broken", {0, 2, 0}, kGun, 0, 0, true},
      {"too close to shoot at all", {0, 1.8f, 4}, kGun, 0, 0, false},
      {"beside the line of fire", {2, 15, 4}, kGun, 0, 0, false},
      {"reached by the second bullet only", {-1.2f, 15, 4}, {4, 2, 1.5625f}, 0, 0, true},
      {"the aim starts too late", {0, 15, 4}, kGun, 0, 13, false},
  };
  for (const Case& c : cases) EXPECT_EQ(bot::Breakable(c.target, c.gun, c.x, c.fromZ), c.breakable) << c.name;
}

// On the throws' beat the window holds exactly the volleys that fall in it, and those a target in
// front takes first are not there for the one behind it.
TEST(Breakable, CountsTheBeatAndTheVolleysOwedInFront) {
  const Target tough{0, 30, 20};  // five volleys of 4
  Shooter onBeat{4, 1, 2.0f, 0.0f, 0.0f};
  EXPECT_TRUE(bot::Breakable(tough, onBeat, 0, 0));
  EXPECT_TRUE(bot::Breakable(tough, onBeat, 0, 0, {}, 4));  // nine volleys: five, and four owed
  EXPECT_FALSE(bot::Breakable(tough, onBeat, 0, 0, {}, 5));
  onBeat.nextVolleyIn = 3.0f;  // the first throw only when the window is nearly gone
  EXPECT_FALSE(bot::Breakable(tough, onBeat, 0, 0));
}

// Stats at the int range's edge (a save's upgrade level of 2147483647): three bullets of the
// largest damage and a fire rate past any count of volleys still plan, without wrapping.
TEST(Breakable, UpgradesAtTheIntLimitBreakTheToughestTarget) {
  const Target toughest{0, 15, 2147483647};
  EXPECT_EQ(bot::VolleysNeeded(toughest, Shooter{2147483647, 3, 1.5625f}, 0), 1);
  EXPECT_EQ(bot::VolleysNeeded(toughest, Shooter{1000000000, 3, 1.5625f}, 0), 1);
  EXPECT_EQ(bot::VolleysNeeded(toughest, Shooter{1000000000, 1, 1.5625f}, 0), 3);
  EXPECT_TRUE(bot::Breakable(toughest, Shooter{2147483647, 3, 1e12f}, 0, 0));
  EXPECT_TRUE(bot::Breakable(toughest, Shooter{2147483647, 3, 1e12f, 0.0f, 0.0f}, 0, 0, {}, 2147483647));
}

TEST(PatrolX, TurnsAtTheEndsOfThePatrol) {
  EXPECT_NEAR(bot::PatrolX(0.0f, 1, 0.5f), 1.5f, 1e-4f);
  EXPECT_NEAR(bot::PatrolX(2.5f, 1, 0.5f), 1.6f, 1e-4f);
  EXPECT_NEAR(bot::PatrolX(-2.0f, -1, 1.0f), -0.6f, 1e-4f);
  EXPECT_NEAR(bot::PatrolX(2.9f, -1, 0.0f), 2.8f, 1e-4f);
}

// The lane chosen over a single thing ahead of a character on the centre line.
TEST(ChooseLane, GoesForWhatPaysAndAroundWhatKills) {
  bot::TrackView standing;
  standing.gun = kGun;
  standing.targets = {{0, 14, 400, true, 10}};
  EXPECT_GE(std::abs(bot::ChooseLane(standing)), 0.8f + 0.5f) << "a target the gun cannot break";

  bot::TrackView breakable = standing;
  breakable.targets = {{2.0f, 20, 4, true, 10}};
  EXPECT_NEAR(bot::ChooseLane(breakable), 2.0f, 0.45f) << "a wood target the gun breaks in time";

  // A tough target behind a gate across the track: the line is taken now, while there is time to shoot.
  bot::TrackView early;
  early.playerX = -1.6f;
  early.playerZ = 17.0f;
  early.gun = {5, 1, 1.9f, 0.3f, 17.0f};
  early.targets = {{2.5f, 36, 13, true, 14}};
  early.hazards = {{0, 36, 1.0f, 0.4f}};
  early.prizes = {{0, 24, 3.8f, 14}};
  EXPECT_NEAR(bot::ChooseLane(early), 2.5f, 0.45f) << "aim early at a tough target";

  bot::TrackView gates;
  gates.prizes = {{-2, 12, 1.8f, -15}, {2, 12, 1.8f, 20}};
  EXPECT_GE(bot::ChooseLane(gates), -2.0f + 1.8f + 0.5f + 0.2f) << "the better of two gates side by side, with room";
}

// The only way through a wall is at the far side, with coins in rows close together before it: with
// the steering closing its gap in proportion, the character must head for the way at once, not a
// row's worth at a time. Steered as the planner reckons the steering, it never meets the wall.
TEST(ChooseLane, CrossesAtOnceToAWayFarAcross) {
  bot::TrackView v;
  v.playerX = 0.08f;
  v.playerZ = 248.0f;
  v.gun = {9, 3, 3.5f};
  v.prizes = {{2.3f, 250, 0.5f, 0.6f}, {2.3f, 253, 0.5f, 0.6f}, {2.5f, 256, 0.5f, 0.6f}};
  v.hazards = {{0, 256, 0.8f, 0.4f}, {-2.5f, 256, 0.8f, 0.4f}, {-2.5f, 265, 0.9f, 0.4f}, {2.5f, 276, 0.8f, 0.4f}};
  v.targets = {{2.5f, 265, 43, true, 40}, {-2.5f, 276, 33, true, 40}};
  const bot::Motion m;
  constexpr float kStep = 1.0f / 60.0f;
  for (; v.playerZ < 256.0f + 0.4f + m.bodyRadius; v.playerZ += m.runSpeed * kStep) {
    const float aim = bot::ChooseLane(v, m);
    v.playerX = aim + (v.playerX - aim) * std::exp(-m.sideRate * kStep);
    if (v.playerZ > 256.0f - 0.4f - m.bodyRadius) {
      ASSERT_GT(v.playerX, 0.8f + m.bodyRadius) << "into the wall at z " << v.playerZ;
    }
  }
}

// The real run: the character steered by the bot's finger through the input devices, over a course of
// standing and patrolling obstacles laid under a level root, must reach the end undefeated.
class SlalomTest : public runtest::RunScene {
 protected:
  void Obstacle(Level& level, float x, float z, float width, bool moving = false) {
    auto& o = TriggerBox("Obstacle", game::Layers::Obstacle, {x, 0, z}, {width, 1.6f, 0.8f}, &level.gameObject());
    o.AddComponent<::Obstacle>();
    if (moving) o.AddComponent<MoveObstacle>();
  }

  // Steers through the course laid by `lay` until `endZ`; reports where the character was defeated.
  void Drive(const std::function<void(Level&)>& lay, float endZ) {
    AddGameUIManager();
    AddGameManager();
    auto& level = *engine.Instantiate([&] {
      auto* root = &engine.CreateObject("Level").AddComponent<Level>();
      lay(*root);
      return root;
    });
    Frames(2);
    bot::TrackReader reader;
    reader.Attach(level, *player);
    bot::BotHands hands(engine);
    StartRun();
    while (Running() && CharacterZ() < endZ) {
      const float x = bot::ChooseLane(reader.Read(static_cast<float>(engine.time.time)));
      const glm::vec2 at{bot::ScreenXFor(x, static_cast<float>(engine.screen.width)), 400.0f};
      if (!hands.pressed())
        hands.Press(at);
      else
        hands.MoveTo(at);
      Frames(1);
    }
    EXPECT_TRUE(Running()) << "defeated at z " << CharacterZ() << ", x " << character->transform().position().x;
    EXPECT_GE(CharacterZ(), endZ);
  }
};

TEST_F(SlalomTest, TheBotNeverRunsIntoAnObstacle) {
  Drive(
      [&](Level& root) {
        Obstacle(root, 0, 10, 1.6f);
        Obstacle(root, -2, 18, 2.4f);
        Obstacle(root, 2, 26, 2.4f);
        // A gap in the middle only.
        Obstacle(root, -2.4f, 34, 2.6f);
        Obstacle(root, 2.4f, 34, 2.6f);
        Obstacle(root, 0, 44, 1.6f, true);
        Obstacle(root, 0, 52, 3.0f);
      },
      58.0f);
}


}  // namespace
