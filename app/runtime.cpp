#include "app/runtime.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <exception>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/primary_finger.h"
#include "app/replay/pointer.h"
#include "app/start_trace.h"
#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runner.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/app_setup.h"
#include "engine/platform/background_task.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/haptics.h"
#include "engine/render/null_renderer.h"
#include "engine/render/pending_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "game/run/layers.h"

namespace {

// The window, its context and its renderer, made on the thread that keeps them: SDL's video and
// events are only safe on the thread that opened them, the main one.
struct OpenedWindow {
  std::shared_ptr<engine::render::Window> window;
  std::unique_ptr<engine::render::Renderer> renderer;
};

// When no window can be made, both members stay null, and AttachWindow takes that as the sign to
// go headless.
OpenedWindow OpenWindow(const engine::render::WindowOptions& options) {
  OpenedWindow out;
  out.window = engine::render::Window::Open(options);
  start_trace::Mark("window made");
  if (out.window) {
    out.renderer = engine::render::MakeWindowRenderer(out.window);
    start_trace::Mark("renderer made");
  }
  return out;
}

// The primary finger and where the interface last saw it, to lift it there.
struct HeldFinger : PrimaryFinger {
  glm::vec2 lastAt{0, 0};
};

// Window events to the input devices and, with the origin moved to the bottom left, to the
// pointers of the user interface.
void ForwardWindowEvents(engine::render::Window& window, engine::Engine& engine) {
  auto* input = engine.GetSystem<engine::input::InputSystem>();
  auto* ui = engine.GetSystem<engine::ui::EventSystem>();
  // Shared with the listener, which outlives this function and keeps the finger's state from one
  // event to the next.
  auto finger = std::make_shared<HeldFinger>();
  window.AddEventListener([&window, &engine, input, ui, finger](const SDL_Event& e) {
    if (!finger->Accepts(e)) return;
    if (input) input->FeedSdlEvent(e);
    if (!ui) return;
    // A focus event carries no position, so the finger is lifted where it was last seen. Without
    // this the interface would be left with a press that has no release.
    if (const auto lifted = finger->ReleaseOnFocusLoss(e)) {
      replay::NotePointer(engine, replay::PointerKind::Up, finger->lastAt, static_cast<int>(*lifted));
      ui->PointerUp(finger->lastAt, static_cast<int>(*lifted));
      return;
    }
    // Mouse positions come in window units with y downwards, while the interface wants drawable
    // pixels with y upwards. In a 540x960 window with a 1080x1920 drawable both scales are 2, so
    // (100, 200) becomes (200, 1920 - 400) = (200, 1520). A window side of 0 falls back to scale 1
    // rather than dividing by zero.
    int w = 0, h = 0;
    SDL_GetWindowSize(window.sdlWindow(), &w, &h);
    const glm::ivec2 drawable = window.drawableSize();
    const float sx = w > 0 ? static_cast<float>(drawable.x) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(drawable.y) / static_cast<float>(h) : 1.0f;
    auto toScreen = [&](int x, int y) {
      return glm::vec2(static_cast<float>(x) * sx, static_cast<float>(drawable.y) - static_cast<float>(y) * sy);
    };
    using replay::PointerKind;
    // Notes the pointer for the replay before the interface acts on it, with the same position and
    // id.
    auto send = [&](PointerKind kind, glm::vec2 at, int id) {
      replay::NotePointer(engine, kind, at, id);
      if (kind == PointerKind::Down)
        ui->PointerDown(at, id);
      else if (kind == PointerKind::Up)
        ui->PointerUp(at, id);
      else
        ui->PointerMove(at, id);
    };
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        // SDL can also report touches as mouse events, marked SDL_TOUCH_MOUSEID. They are skipped
        // here because the finger events below already deliver them.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          send(PointerKind::Down, toScreen(e.button.x, e.button.y), replay::kMouse);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          send(PointerKind::Up, toScreen(e.button.x, e.button.y), replay::kMouse);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          send(PointerKind::Move, toScreen(e.motion.x, e.motion.y), replay::kMouse);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions run from 0 to 1 across the window, so they scale by the drawable alone:
        // y = 0.25 in a height of 1920 gives 0.75 * 1920 = 1440 from the bottom.
        const glm::vec2 p(e.tfinger.x * static_cast<float>(drawable.x),
                          (1.0f - e.tfinger.y) * static_cast<float>(drawable.y));
        send(e.type == SDL_FINGERDOWN ? PointerKind::Down
             : e.type == SDL_FINGERUP ? PointerKind::Up
                                      : PointerKind::Move,
             p, static_cast<int>(e.tfinger.fingerId));
        finger->lastAt = p;
        break;
      }
      default: break;
    }
    (void)engine;
  });
}

// Of a type that a signal handler may write. The handler does nothing but set it, and the loops
// poll it between frames.
volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int) { g_stop = 1; }

// Keeps the screen's safe area at the page's insets, right after the window's events.
class PageSystem : public engine::EngineSystem {
 public:
  void OnInput(engine::Engine& engine) override { engine::platform::ApplyPageState(engine); }
};

#ifdef __EMSCRIPTEN__
Runtime* g_pageRuntime = nullptr;
#endif

bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  // A variable that is set but empty counts as no display.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

}  // namespace

Runtime::Runtime(const Options& options) : options_(options) {
  if (options.traceStart) start_trace::Enable();
  start_trace::Mark("runtime");
  // Seeded before any system is added, so whatever draws numbers from here on follows the seed.
  engine_.random.Seed(options.seed);
  engine_.screen.SetSize(options.width, options.height);
  auto& app = engine_.app;
  app.dataPath = engine::platform::ResolveDataPath(options.dataDir);
  app.platform = engine::platform::CurrentPlatformKind();
  app.internetReachability = engine::platform::DetectReachability();
  app.systemLanguage =
      options.lang.empty() ? engine::platform::DetectSystemLanguage() : engine::SystemLanguageFromName(options.lang);
  const bool wantWindow = !options.headless && DisplayAvailable();
  if (wantWindow) {
    engine::render::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.input = options.windowInput;
    windowOptions_ = std::make_unique<engine::render::WindowOptions>(w);
    // The window first: the frame reads its events before anything else; the input devices then
    // apply what it queued.
    windowSystem_ = &engine_.AddSystem<engine::render::WindowSystem>();
  }
#ifdef __EMSCRIPTEN__
  engine_.AddSystem<PageSystem>();
  g_pageRuntime = this;
#endif
  engine_.AddSystem<engine::input::InputSystem>();
  engine_.AddSystem<engine::ui::EventSystem>(engine_);
  engine::platform::AddPlatformServices(engine_);
  engine_.AddSystem<engine::platform::Haptics>(wantWindow);
  engine_.AddSystem<engine::anim::AnimationSystem>();
  auto& physics = engine_.AddSystem<engine::physics::PhysicsWorld>();
  game::ApplyGameLayers(physics);
  engine::audio::AudioSystem::Add(engine_, engine::audio::ChooseAudioMode(!wantWindow));
  start_trace::Mark("audio started");
  if (wantWindow)
    render_ = &engine_.AddSystem<engine::render::RenderSystem>(
        std::make_unique<engine::render::PendingRenderer>(glm::ivec2(options.width, options.height)));
  else
    render_ = &engine_.AddSystem<engine::render::RenderSystem>(std::make_unique<engine::render::NullRenderer>());
  // A windowed run is left unpinned here; if its window then fails to open, AttachWindow pins the
  // clock instead.
  if (!wantWindow) engine_.PinClock(std::chrono::system_clock::now());
  if (auto font = engine::ui::Font::Default()) fonts_.push_back(std::move(font));
  start_trace::Mark("font loaded");
}

void Runtime::BuildWhileWindowOpens(const std::function<void(engine::Engine&)>& build) {
  if (!windowOptions_) {
    build(engine_);
    return;
  }
  // What the worker hands back: its log lines and the exception that ended the build, if one did.
  struct Built {
    engine::Log::Held log;
    std::exception_ptr failure;  // thrown again here, where it would have been thrown before
  };
  // The engine is the worker's until it is joined: this thread only opens the window meanwhile.
  engine::platform::BackgroundTask<Built> worker([this, build] {
    Built out;
    engine::Log::HoldOnThisThread(&out.log);
    startThreads_.scene = SDL_ThreadID();
    try {
      build(engine_);
    } catch (...) {
      // An exception that left a thread's function would end the program, so it is carried to the
      // main thread.
      out.failure = std::current_exception();
    }
    engine::Log::HoldOnThisThread(nullptr);
    return out;
  });
  OpenedWindow opened = OpenWindow(*windowOptions_);
  // Waits for the build to end. Until then nothing on this thread may touch the engine, which is
  // why AttachWindow comes after it.
  Built built = worker.Take();
  // Written before a failure is thrown again, so the log still shows what led up to it.
  engine::Log::WriteHeld(built.log);
  start_trace::Mark("scene ready");
  AttachWindow(std::move(opened.window), std::move(opened.renderer));
  // Thrown last, when the window is attached and `windowOptions_` is cleared, so the runtime is no
  // longer half opened.
  if (built.failure) std::rethrow_exception(built.failure);
}

// Can be called repeatedly: AttachWindow clears `windowOptions_`, and a headless run has none, so
// later calls return at once.
void Runtime::AwaitWindow() {
  if (!windowOptions_) return;
  OpenedWindow opened = OpenWindow(*windowOptions_);
  AttachWindow(std::move(opened.window), std::move(opened.renderer));
}

void Runtime::AttachWindow(std::shared_ptr<engine::render::Window> window,
                           std::unique_ptr<engine::render::Renderer> backend) {
  // Marks the opening as done, whether or not it gave a window.
  windowOptions_.reset();
  startThreads_.window = SDL_ThreadID();
  window_ = std::move(window);
  if (window_) {
    windowSystem_->Attach(window_);
    ForwardWindowEvents(*window_, engine_);
  } else {
    engine::Log::Warning("No window could be opened; running headless");
    // OpenWindow makes no renderer without a window, so `backend` is null here and needs one that
    // draws nothing.
    backend = std::make_unique<engine::render::NullRenderer>();
    engine_.PinClock(std::chrono::system_clock::now());
  }
  // The cast holds because the constructor installs a PendingRenderer whenever it sets
  // `windowOptions_`. This must precede ReplaceBackend, which takes `backend` away.
  static_cast<engine::render::PendingRenderer&>(render_->renderer()).HandOver(*backend);
  render_->ReplaceBackend(std::move(backend));
  start_trace::Mark("renderer ready");
}

bool Runtime::windowed() {
  AwaitWindow();
  return window_ != nullptr;
}

engine::render::RenderSystem& Runtime::render() {
  AwaitWindow();
  return *render_;
}

Runtime::~Runtime() {
#ifdef __EMSCRIPTEN__
  // Clears the pointer only if it is still this runtime's, since one constructed later would have
  // taken it over.
  if (g_pageRuntime == this) g_pageRuntime = nullptr;
#endif
}

void Runtime::StopOnSignals() {
  // Installed before the window: the video layer then keeps its hands off these signals.
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
}

bool Runtime::StopRequested() { return g_stop != 0; }

std::uint64_t Runtime::Run(std::uint64_t maxFrames, const std::function<bool()>& done) {
  AwaitWindow();
  if (!window_) {
    engine::HeadlessRunner runner(engine_, options_.frameSeconds);
    // The runner gets the largest count for "no limit", whereas WindowFrame tests for 0 itself. An
    // empty `done` is not called in either.
    runner.RunUntil([&] { return StopRequested() || (done && done()); }, maxFrames ? maxFrames : UINT64_MAX);
    return runner.framesRun();
  }
  // The counter starts now, so the first frame's time leaves out the start-up before the loop.
  loop_ = Loop{maxFrames, 0, done, nullptr, SDL_GetPerformanceCounter()};
  while (WindowFrame()) {
  }
  return loop_.frames;
}

void Runtime::RunThen(std::uint64_t maxFrames, std::function<bool()> done,
                      std::function<void(std::uint64_t)> finished) {
  AwaitWindow();
#ifdef __EMSCRIPTEN__
  if (window_) {
    // Kept in the member because this function returns while the page goes on calling
    // BrowserFrame; the runtime must therefore outlive the loop.
    loop_ = Loop{maxFrames, 0, std::move(done), std::move(finished), SDL_GetPerformanceCounter()};
    // 0 fps: the browser's animation frames, so a hidden page costs nothing.
    emscripten_set_main_loop_arg(&Runtime::BrowserFrame, this, 0, 0);
    return;
  }
#endif
  const std::uint64_t frames = Run(maxFrames, done);
  if (finished) finished(frames);
}

bool Runtime::WindowFrame() {
  auto* ws = engine_.GetSystem<engine::render::WindowSystem>();
  // Tested before the step, so a limit of 3 gives three steps and the fourth call returns false.
  if (ws->window().quitRequested() || StopRequested() || (loop_.maxFrames && loop_.frames >= loop_.maxFrames) ||
      (loop_.done && loop_.done()))
    return false;
  const Uint64 now = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // Seconds since the previous frame: 166,667 ticks at 10,000,000 a second give about 0.0167. The
  // division is done in double and narrowed last.
  const float dt = static_cast<float>(static_cast<double>(now - loop_.lastCounter) / freq);
  loop_.lastCounter = now;
  engine_.Step(dt);
  if (++loop_.frames == 1) start_trace::Mark("first frame");
  return true;
}

void Runtime::BrowserFrame(void* runtime) {
#ifdef __EMSCRIPTEN__
  auto* self = static_cast<Runtime*>(runtime);
  const double start = emscripten_get_now();
  if (self->WindowFrame()) {
    if (self->loop_.frames == 1) engine::platform::NoteFirstFrame();
    if (self->afterPageFrame) self->afterPageFrame(start);
    return;
  }
  emscripten_cancel_main_loop();
  // Set before `finished` runs, so a change of visibility from then on steps no further frame.
  self->loop_.ended = true;
  // Moved to a local so that the callback stays alive while it runs, even if it starts another
  // loop and overwrites `loop_`.
  if (auto finished = std::move(self->loop_.finished)) finished(self->loop_.frames);
#else
  (void)runtime;
#endif
}

void Runtime::PageVisibility(bool hidden) {
  AwaitWindow();
  if (!window_ || loop_.ended) return;
  // The page's change is dressed up as SDL's own focus event for this window, so it takes the
  // window's usual path.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
  e.window.event = hidden ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
  window_->HandleEvent(e, &engine_);
  // No frame comes while the page is hidden: run one now, with no time passing, so the game
  // pauses, mutes and saves before the browser may discard the page.
  if (hidden) engine_.Step(0.0f);
}

Runtime* Runtime::Page() {
#ifdef __EMSCRIPTEN__
  return g_pageRuntime;
#else
  return nullptr;
#endif
}

#ifdef __EMSCRIPTEN__
// Exported under a plain C name for the page's script to call; the macro keeps the linker from
// dropping it as unused.
extern "C" EMSCRIPTEN_KEEPALIVE void timber_page_visibility(int hidden) {
  if (g_pageRuntime) g_pageRuntime->PageVisibility(hidden != 0);
}
#endif

bool Runtime::SaveScreenshot(const std::string& path) { return render().SaveScreenshot(path); }
