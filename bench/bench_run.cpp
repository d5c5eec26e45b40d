// A whole run of level 5 headless at 60 frames a second: game seconds per wall second, and heap
// allocations per frame once the run is under way. Prints `name: value` lines.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/publisher_kit.h"
#include "engine/platform/settings.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "game/frame/game_manager.h"
#include "game/run/layers.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/headless_services.h"

int main() {
  engine::Log::SetEcho(false);
  const std::string data = "/tmp/td_bench_run";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::Engine e;
  e.app.dataPath = data;
  e.PinClock(std::chrono::system_clock::now());
  AddHeadlessServices(e);
  PlayerSave::StarterLoad([] {});
  for (int i = 1; i < 5; ++i) PlayerSave::NextLevel();
  RegisterGameScene(e);
  e.LoadScene(GAME_SCENE);
  engine::HeadlessRunner runner(e, 1.0f / 60.0f);
  runner.RunFrames(30);
  GameManager::Instance->PlayButton();

  constexpr int kWarmFrames = 360, kMeasuredFrames = 600;
  runner.RunFrames(kWarmFrames);  // the pools fill as the first volleys fly
  const long long before = g_allocations.load();
  const auto start = std::chrono::steady_clock::now();
  runner.RunFrames(kMeasuredFrames);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long long allocs = g_allocations.load() - before;
  std::printf("run_game_seconds_per_wall_second: %.1f\n", (kMeasuredFrames / 60.0) / wall);
  std::printf("run_frame_ms: %.3f\n", wall * 1000.0 / kMeasuredFrames);
  std::printf("run_allocations_per_frame: %.2f\n", static_cast<double>(allocs) / kMeasuredFrames);
  std::filesystem::remove_all(data);
  return 0;
}
