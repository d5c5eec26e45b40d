#include "app/runtime.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/core/runner.h"
#include "engine/physics/physics_world.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "game/run/layers.h"

namespace {

bool DisplayAvailable() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

}  // namespace

Runtime::Runtime(const Options& options) : options_(options) {
  engine_.random.Seed(options.seed);
  engine_.screen.SetSize(options.width, options.height);
  if (!options.headless && DisplayAvailable()) {
    engine::render::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    window_ = engine::render::Window::Open(w);
    if (!window_) engine::Log::Warning("No window could be opened; running headless");
  }
  // Input first: the frame reads the window's events before anything else.
  if (window_) engine_.AddSystem<engine::render::WindowSystem>(window_);
  auto& physics = engine_.AddSystem<engine::physics::PhysicsWorld>();
  game::ApplyGameLayers(physics);
  engine::audio::AudioSystem::Add(engine_, engine::audio::ChooseAudioMode(!window_));
  if (window_)
    render_ = &engine_.AddSystem<engine::render::RenderSystem>(engine::render::MakeWindowRenderer(window_));
  else
    render_ = &engine_.AddSystem<engine::render::RenderSystem>(std::make_unique<engine::render::NullRenderer>());
  if (!window_) engine_.PinClock(std::chrono::system_clock::now());
}

Runtime::~Runtime() = default;

std::uint64_t Runtime::Run(std::uint64_t maxFrames, const std::function<bool()>& done) {
  if (!window_) {
    engine::HeadlessRunner runner(engine_, options_.frameSeconds);
    runner.RunUntil([&] { return done && done(); }, maxFrames ? maxFrames : UINT64_MAX);
    return runner.framesRun();
  }
  std::uint64_t frames = 0;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto* ws = engine_.GetSystem<engine::render::WindowSystem>();
  while (!ws->window().quitRequested() && (!maxFrames || frames < maxFrames) && !(done && done())) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = static_cast<float>(static_cast<double>(now - last) / freq);
    last = now;
    engine_.Step(dt);
    ++frames;
  }
  return frames;
}

bool Runtime::SaveScreenshot(const std::string& path) { return render_->SaveScreenshot(path); }
