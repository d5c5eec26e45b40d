#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/platform/settings.h"
#include "engine/platform/web_requests.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "tests/game/remote/remote_server.h"

// An engine with stored settings, web requests and a headless renderer, and a loopback server.
struct RemoteTest : testing::Test {
  test::RemoteServer server;
  engine::Engine e;
  engine::HeadlessRunner run{e};
  engine::platform::Settings& settings = e.AddSystem<engine::platform::Settings>();
  engine::platform::WebRequests& web = e.AddSystem<engine::platform::WebRequests>();
  engine::render::NullRenderer* renderer = nullptr;

  RemoteTest() {
    auto backend = std::make_unique<engine::render::NullRenderer>();
    renderer = backend.get();
    renderer->KeepPixels(true);  // the tests compare what reached the renderer with what was served
    e.AddSystem<engine::render::RenderSystem>(std::move(backend));
  }
  void SetUp() override { ASSERT_TRUE(server.running()); }

  // Steps frames, with a little wall time between them for the network, until `done` holds.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (std::chrono::steady_clock::now() < end) {
      run.Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Steps until no request is in flight, then a few frames more for what follows an answer.
  bool Settle() {
    const bool idle = StepUntil([this] { return web.pending() == 0; });
    run.RunFrames(3);
    return idle && web.pending() == 0;
  }
};
