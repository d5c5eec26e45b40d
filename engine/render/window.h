#pragma once
#include <SDL.h>

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace engine::render {

class Renderer;

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "Timber Dash";
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;
  // False: the window only shows; its input and focus events are dropped (a window a test draws
  // in must not react to other windows on the same display).
  bool input = true;
};

// The game's SDL window with its OpenGL 3.3 core context. Each frame it polls SDL's events,
// hands every event to its listeners (the input system), turns focus changes into the engine's
// application focus, keeps the engine's screen at the drawable size and notes a quit request.
class Window {
 public:
  // Null, with a log line, when no display can be opened. A window whose driver gives no
  // 3.3 core context still opens (events work) and says so through hasGl().
  static std::shared_ptr<Window> Open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool hasGl() const { return context_ != nullptr; }
  SDL_Window* sdlWindow() const { return window_; }
  glm::ivec2 drawableSize() const;
  void MakeCurrent() const;
  void Swap() const;

  using EventListener = std::function<void(const SDL_Event&)>;
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);

  // Handles every pending event; `engine` (may be null) receives focus and screen size.
  void PollEvents(Engine* engine);
  // Feeds one event as if SDL had delivered it.
  void HandleEvent(const SDL_Event& event, Engine* engine);
  bool quitRequested() const { return quit_; }
  bool hasFocus() const { return focus_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  struct Listener {
    int id;
    EventListener fn;
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  bool quit_ = false;
  bool focus_ = true;
  bool input_ = true;
};

// Runs the window's event poll in the engine's Input phase. Add it before the input system; a
// window still opening is attached once it is open, and nothing is polled until then.
class WindowSystem : public EngineSystem {
 public:
  explicit WindowSystem(std::shared_ptr<Window> window = nullptr) : window_(std::move(window)) {}
  void Attach(std::shared_ptr<Window> window) { window_ = std::move(window); }
  Window& window() { return *window_; }
  const std::shared_ptr<Window>& sharedWindow() const { return window_; }
  void OnInput(Engine& engine) override {
    if (window_) window_->PollEvents(&engine);
  }

 private:
  std::shared_ptr<Window> window_;
};

// The OpenGL backend for `window`, or the null one with a log line when the window has no
// usable OpenGL 3.3 core context, so the game still runs.
std::unique_ptr<Renderer> MakeWindowRenderer(std::shared_ptr<Window> window);

}  // namespace engine::render
