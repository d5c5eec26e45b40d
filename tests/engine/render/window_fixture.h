/*
 * Gives tests a real window and OpenGL renderer wired into an engine, and a tolerant comparison
 * for the pixels they read back. Setup opens the window, then adds the window system and the
 * render system to the engine, stopping at the first step that fails. Tests then advance the
 * engine one frame at a time.
 */
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

namespace test {

// A real window under the test display with the OpenGL backend. Skips (saying why) only when
// no display can be opened; a display without OpenGL 3.3 core is a failure.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::render::WindowOptions options;
    // Without vsync a frame does not wait for the display's refresh.
    options.vsync = false;
    window_ = engine::render::Window::Open(options);
    if (!window_) GTEST_SKIP() << "no display could be opened (" << SDL_GetError() << "); run under xvfb-run -a";
    ASSERT_TRUE(window_->hasGl()) << "the display gives no OpenGL 3.3 core context: " << SDL_GetError();
    engine_.AddSystem<engine::render::WindowSystem>(window_);
    auto backend = engine::render::GlRenderer::Create(window_);
    ASSERT_NE(backend, nullptr);
    // Taken before the move below, after which the render system owns the backend.
    gl_ = backend.get();
    system_ = &engine_.AddSystem<engine::render::RenderSystem>(std::move(backend));
  }
  void Frame() { engine_.Step(1.0f / 60.0f); }

  // Declared before the engine, so it is destroyed after it and the window outlasts the systems
  // that use it.
  std::shared_ptr<engine::render::Window> window_;
  engine::Engine engine_;
  engine::render::GlRenderer* gl_ = nullptr;
  engine::render::RenderSystem* system_ = nullptr;
};

// Reads three channels and ignores alpha. The tolerance is inclusive: with 8, a wanted 100 accepts
// 92 to 108.
inline ::testing::AssertionResult ColourNear(const std::uint8_t* px, glm::ivec3 want, int tolerance = 8) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(px[i] - want[i]) > tolerance)
      return ::testing::AssertionFailure() << "pixel (" << int(px[0]) << ", " << int(px[1]) << ", " << int(px[2])
                                           << ") is not near (" << want.r << ", " << want.g << ", " << want.b << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace test
