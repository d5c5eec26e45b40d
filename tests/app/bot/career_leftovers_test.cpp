// Nothing outlives its scene: after a career of ten attempts the menu holds exactly the objects
// and components that a fresh process shows at the menu of the same level from the same save.
// Warm frames of a real level neither scan every component nor allocate.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>

#include "bench/census.h"
#include "bench/game_session.h"
#include "game/input/free_player_movement.h"
#include "game/run/bridge_obstacle.h"
#include "game/run/drop_base.h"
#include "game/run/game_bridge.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool ReachMenu(engine::Engine& e) {
  for (int i = 0; i < 3600; ++i) {
    if (bench::CurrentStage() == bench::Stage::Menu) return true;
    e.Step(kFrame);
  }
  return false;
}

bool PlayAttempt(bench::GameSession& session) {
  bool ended = false;
  session.bot()->onAttempt = [&](const bot::Attempt&) { ended = true; };
  engine::Engine& e = session.engine();
  const double start = e.time.time;
  while (!ended && !session.bot()->stuck() && e.time.time - start < bot::Autoplayer::ATTEMPT_LIMIT) e.Step(kFrame);
  session.bot()->onAttempt = nullptr;
  return ended;
}

}  // namespace

TEST(CareerLeftovers, TheMenuAfterTenAttemptsHoldsWhatAFreshProcessHoldsOnThatLevel) {
  engine::Log::SetEcho(false);
  const std::string saved = "/tmp/td_leftovers_save_" + std::to_string(getpid());
  bench::Census career;
  std::size_t careerComponents = 0;
  {
    bench::GameSession session({.level = 1});
    engine::Engine& e = session.engine();
    for (int n = 1; n <= 10; ++n) {
      ASSERT_TRUE(ReachMenu(e)) << "attempt " << n;
      ASSERT_TRUE(PlayAttempt(session)) << "attempt " << n << " did not end";
    }
    ASSERT_TRUE(ReachMenu(e));
    career = bench::TakeCensus(e);
    careerComponents = e.componentCount();
    std::filesystem::remove_all(saved);
    std::filesystem::copy(session.dataDir(), saved, std::filesystem::copy_options::recursive);
  }
  bench::Census fresh;
  {
    bench::GameSession session({.savedIn = saved});
    ASSERT_TRUE(ReachMenu(session.engine()));
    fresh = bench::TakeCensus(session.engine());
  }
  std::filesystem::remove_all(saved);
  EXPECT_EQ(career.objects, fresh.objects) << bench::CensusDifference(career, fresh, "after the career", "fresh");
  EXPECT_EQ(career.components, fresh.components) << bench::CensusDifference(career, fresh, "after the career", "fresh");
  std::size_t counted = 0;
  for (auto& [type, n] : career.components) counted += n;
  EXPECT_EQ(careerComponents, counted) << "components registered but in no scene";
}

// A warm frame of a real level finds its components by type without looking at the others and
// without a cast.
TEST(CareerLeftovers, AWarmRunFrameScansNoListOfEveryComponent) {
  engine::Log::SetEcho(false);
  bench::GameSession session({.level = 3});
  engine::Engine& e = session.engine();
  ASSERT_TRUE(ReachMenu(e));
  for (int i = 0; i < 3600 && bench::CurrentStage() != bench::Stage::Running; ++i) e.Step(kFrame);
  ASSERT_EQ(bench::CurrentStage(), bench::Stage::Running);
  for (int i = 0; i < 120; ++i) e.Step(kFrame);
  const engine::TypeRegistry::Counts before = e.typeQueryCounts();
  e.Step(kFrame);
  const engine::TypeRegistry::Counts after = e.typeQueryCounts();
  const std::size_t all = e.componentCount();
  EXPECT_EQ(after.casts, before.casts);
  EXPECT_GT(after.visited, before.visited);
  EXPECT_LT(after.visited - before.visited, all) << "type queries of one frame visited as many as " << all;
}

namespace {

struct PlayedFrames {
  int frames = 0, saveFrames = 0;
  std::map<bench::Stage, int> counted;
  std::vector<std::string> allocating;  // "stage frame: n"
  bool bridgePaid = false, targetShot = false, islandBridgePaid = false, joystickMoved = false;
};

int TargetHealth(engine::Engine& e) {
  int sum = 0;
  for (DropBase* d : e.FindObjectsOfType<DropBase>()) sum += d->health;
  return sum;
}

// Plays one attempt to its end, counting each frame's allocations, and only those of the frame:
// what the test looks at between frames is not the game's. A frame counts for a stage when it
// begins and ends there; the frames that write the save count too, and are also counted apart.
PlayedFrames PlayCounted(bench::GameSession& session) {
  engine::Engine& e = session.engine();
  PlayedFrames out;
  bool ended = false;
  session.bot()->onAttempt = [&](const bot::Attempt&) { ended = true; };
  int startHealth = -1;
  const double start = e.time.time;
  while (!ended && !session.bot()->stuck() && e.time.time - start < bot::Autoplayer::ATTEMPT_LIMIT) {
    const bench::Stage stage = bench::CurrentStage();
    const DateTime saved = PlayerSave::GetLastSaveDate();
    const long long before = alloc_count::total.load();
    e.Step(kFrame);
    const long long allocated = alloc_count::total.load() - before;
    ++out.frames;
    if (bench::CurrentStage() != stage || (stage != bench::Stage::Running && stage != bench::Stage::Island)) continue;
    if (!(PlayerSave::GetLastSaveDate() == saved)) ++out.saveFrames;
    ++out.counted[stage];
    if (allocated != 0 && out.allocating.size() < 10)
      out.allocating.push_back(std::string(bench::StageName(stage)) + " frame " + std::to_string(out.frames) + ": " +
                               std::to_string(allocated));
    if (stage == bench::Stage::Running) {
      const int health = TargetHealth(e);
      if (startHealth < 0) startHealth = health;
      out.targetShot = out.targetShot || health < startHealth;
      for (BridgeObstacle* b : e.FindObjectsOfType<BridgeObstacle>()) out.bridgePaid = out.bridgePaid || b->plankIndex > 0;
    } else {
      for (GameBridge* b : e.FindObjectsOfType<GameBridge>())
        out.islandBridgePaid = out.islandBridgePaid || b->plankIndex > 0;
      auto* walker = Player::Self ? Player::Self->GetComponent<FreePlayerMovement>() : nullptr;
      out.joystickMoved = out.joystickMoved || (walker && walker->isMoving);
    }
  }
  EXPECT_TRUE(ended) << "the attempt did not end";
  return out;
}

// The second attempt of a level, every pool and list filled by the first: from the first frame of
// the run to the island's last, taps, steering, a bridge paid plank by plank, targets shot, the
// joystick walked, and the saves at running out of wood and at the win allocate nothing. Level 12
// draws the most at once, level 30 fires the most shots and breaks the most pieces of the levels the
// bot wins from a fresh save.
class WarmFrames : public ::testing::TestWithParam<int> {};

TEST_P(WarmFrames, ARunAndItsIslandAllocateNothingOnceTheLevelWasPlayed) {
  engine::Log::SetEcho(false);
  bench::GameSession session({.level = GetParam()});
  const PlayerSaveData start = PlayerSave::saveData;
  PlayCounted(session);
  PlayerSave::saveData = start;
  ASSERT_NE(GameManager::Instance.get(), nullptr);
  GameManager::Instance->ReloadScene();
  PlayedFrames again = PlayCounted(session);
  EXPECT_TRUE(again.bridgePaid && again.targetShot) << "the run did not pay its bridge and shoot a target";
  EXPECT_TRUE(again.joystickMoved && again.islandBridgePaid) << "the island was not walked to its bridge";
  EXPECT_GT(again.counted[bench::Stage::Running], 600);
  EXPECT_GT(again.counted[bench::Stage::Island], 120);
  EXPECT_GE(again.saveFrames, 1) << "no frame of the attempt wrote the save";
  EXPECT_LE(again.saveFrames, 3) << "the save is written at its points, not every frame";
  std::string list;
  for (const auto& line : again.allocating) list += "\n  " + line;
  EXPECT_TRUE(again.allocating.empty()) << "frames that allocated:" << list;
}

INSTANTIATE_TEST_SUITE_P(Levels, WarmFrames, ::testing::Values(5, 12, 30),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
