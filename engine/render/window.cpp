/*
 * Opens the SDL window, passes its events on and picks a renderer to suit it. Opening falls back
 * in steps, from an OpenGL window to a plain one to null, so a window may exist without a context;
 * MakeCurrent and Swap then do nothing. Polling drains SDL's queue through HandleEvent, which
 * updates the quit and focus flags before calling the listeners, and only then brings the engine's
 * screen size up to date.
 */
#include "engine/render/window.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"

namespace engine::render {

std::shared_ptr<Window> Window::Open(const WindowOptions& options) {
  // A phone's back key reaches the game as a key rather than closing it.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Window: no display could be opened: ") + SDL_GetError());
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<Window> w(new Window());
  w->input_ = options.input;
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL 2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // SDL applies these attributes, like the version above, to windows and contexts created later,
  // so they must be set before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // With high DPI allowed, the drawable can have more pixels than the window's size says: 540 x
  // 960 at a display scale of 2 gives 1080 x 1920.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.width, 1), std::max(options.height, 1), flags);
  if (!w->window_) {
    // Some drivers refuse an OpenGL window outright; keep a plain one so input still works.
    Log::Error(std::string("Window: no OpenGL window: ") + SDL_GetError());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), flags & ~SDL_WINDOW_OPENGL);
    if (!w->window_) {
      Log::Error(std::string("Window: could not be created: ") + SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    return w;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Log::Error(std::string("Window: the driver gives no OpenGL 3.3 core context (") + SDL_GetError() +
               "); nothing will be drawn");
    return w;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return w;
}

Window::~Window() {
  // The context goes before the window it was created for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  // Without a context there is no GL drawable to measure, so the plain window size stands in.
  if (context_)
    SDL_GL_GetDrawableSize(window_, &w, &h);
  else
    SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::MakeCurrent() const {
  if (context_) SDL_GL_MakeCurrent(window_, context_);
}

void Window::Swap() const {
  if (context_) SDL_GL_SwapWindow(window_);
}

int Window::AddEventListener(EventListener listener) {
  // Ids count up from 1 and are not handed out again after a removal, so removing an old id twice
  // does nothing.
  listeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void Window::RemoveEventListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                   listeners_.end());
}

void Window::HandleEvent(const SDL_Event& event, Engine* engine) {
  // Noted before the input check, so even a window that drops its input can be told to quit.
  if (event.type == SDL_QUIT) quit_ = true;
  if (!input_) return;
  // Only this window's own events change its focus or close it; the listeners below get events of
  // other windows too.
  if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST: {
        const bool gained = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        // The engine hears only of changes. `focus_` starts true, so a first gain sends nothing,
        // and it is kept up to date even without an engine.
        if (gained != focus_ && engine) engine->SendApplicationFocus(gained);
        focus_ = gained;
        break;
      }
      default: break;
    }
  }
  // A listener may remove itself while being called; walk a copy.
  const auto listeners = listeners_;
  // Because a copy is walked, a listener removed by an earlier one still gets this event, and one
  // added now first hears the next.
  for (const auto& l : listeners) l.fn(event);
}

void Window::PollEvents(Engine* engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, engine);
  if (engine) {
    // Read once after the queue is empty, so a burst of resizes sets the screen size once. A size
    // of zero is ignored and the last one stays.
    const glm::ivec2 size = drawableSize();
    if (size.x > 0 && size.y > 0 && (engine->screen.width != size.x || engine->screen.height != size.y))
      engine->screen.SetSize(size.x, size.y);
  }
}

std::unique_ptr<Renderer> MakeWindowRenderer(std::shared_ptr<Window> window) {
  // A null window, one without a context and a GlRenderer that could not be created all end at the
  // null renderer below.
  if (window && window->hasGl())
    if (auto gl = GlRenderer::Create(window)) return gl;
  Log::Error("Renderer: OpenGL 3.3 core is not available; using the null renderer (nothing is shown)");
  return std::make_unique<NullRenderer>(window ? window->drawableSize() : glm::ivec2(540, 960));
}

}  // namespace engine::render
