#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "app/options.h"
#include "engine/core/engine.h"

namespace engine::render {
class Renderer;
class Window;
struct WindowOptions;
class WindowSystem;
class RenderSystem;
}  // namespace engine::render
namespace engine::ui {
class Font;
}

// The engine with every service the game needs, over real devices in a window or over the
// device-free backends headless.
class Runtime {
 public:
  // A window when asked for and one can be opened; headless otherwise. The window opens in
  // BuildWhileWindowOpens, or else when something first asks for it or draws.
  explicit Runtime(const Options& options);
  ~Runtime();

  // Runs `build` (loading content, building the scene) on a worker thread while this thread, the
  // main one, opens the window and readies its renderer; returns when both are done. `build` has
  // the engine to itself; its log lines are written here once it ends. Without a window to open
  // (or in the browser) it runs here and now.
  void BuildWhileWindowOpens(const std::function<void(engine::Engine&)>& build);
  // SDL's thread ids of who opened the window and who built the scene (0: not done).
  struct StartThreads {
    unsigned long window = 0, scene = 0;
  };
  const StartThreads& startThreads() const { return startThreads_; }

  engine::Engine& engine() { return engine_; }
  bool windowed();
  // Known at once, without waiting for a window still opening.
  bool headless() const { return !windowOptions_ && !window_; }
  engine::render::RenderSystem& render();

  // SIGTERM and SIGINT end the run between frames, so that the game saves on its way out.
  static void StopOnSignals();
  static bool StopRequested();

  // Runs frames until `done` holds, the window closes, a stop is requested, or `maxFrames` ran (0: no limit).
  // Headless frames are fixed steps; windowed ones follow the wall clock.
  std::uint64_t Run(std::uint64_t maxFrames, const std::function<bool()>& done);
  // The same loop, then `finished(frames run)`. A browser page owns its loop: there this returns at
  // once, the page calls each frame, and `finished` runs from the last one.
  void RunThen(std::uint64_t maxFrames, std::function<bool()> done, std::function<void(std::uint64_t)> finished);
  bool SaveScreenshot(const std::string& path);

  // The page was hidden (switched away, phone locked) or shown again: the focus-loss path runs
  // at once, since a hidden page gets no frames.
  void PageVisibility(bool hidden);
  // The runtime whose loop the page runs (null elsewhere).
  static Runtime* Page();
  // Called after each frame the page runs, with the frame's start in milliseconds; benchmarks
  // time the frames through it.
  std::function<void(double startMs)> afterPageFrame;

 private:
  Options options_;
  engine::Engine engine_;
  std::shared_ptr<engine::render::Window> window_;
  engine::render::RenderSystem* render_ = nullptr;
  // Held for the whole run: a font freed with its scene would take its glyph atlases along but
  // leave their textures in the renderer, and every reload would rasterise and upload them anew.
  std::vector<std::shared_ptr<engine::ui::Font>> fonts_;

  // Set while a window is still to be opened.
  std::unique_ptr<engine::render::WindowOptions> windowOptions_;
  engine::render::WindowSystem* windowSystem_ = nullptr;
  StartThreads startThreads_;
  void AwaitWindow();
  void AttachWindow(std::shared_ptr<engine::render::Window> window, std::unique_ptr<engine::render::Renderer> backend);

  // One frame of the window's loop at the wall clock; false once the loop should end.
  bool WindowFrame();
  struct Loop {
    std::uint64_t maxFrames = 0, frames = 0;
    std::function<bool()> done;
    std::function<void(std::uint64_t)> finished;
    std::uint64_t lastCounter = 0;
    bool ended = false;  // the page's loop was cancelled: no frame may run after its end
  } loop_;
  static void BrowserFrame(void* runtime);
};
