// What the browser tests and benchmarks read of a running game: the progress, where the runner is, the notices
// posted and the texts on screen. Only the web build exports it; a page script calls
// Module._timber_debug_state() and reads the JSON it returns.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/core/engine.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/update_managers.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/tap_button.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* timber_debug_state() {
  static std::string out;
  nlohmann::json j;
  const PlayerSaveData& s = PlayerSave::saveData;
  j["level"] = s.Level;
  j["money"] = s.Money;
  j["fireRateLevel"] = s.FireRateLevel;
  j["damageLevel"] = s.DamageLevel;
  j["saveLoaded"] = PlayerSave::saveAlreadyLoaded;
  if (Player* p = Player::Self.get())
    j["playerX"] = p->transform().position().x;
  else
    j["playerX"] = nullptr;
  j["paused"] = UpdateManager::Instance && !UpdateManager::Instance->enabled();
  auto texts = nlohmann::json::array();
  // Where each pressable control stands, by its object's name: the middle, in drawable pixels from
  // the bottom left. Tests press them where the layout puts them.
  auto controls = nlohmann::json::object();
  if (engine::Engine* e = engine::Engine::Current()) {
    e->ForEachObjectOfType<engine::ui::Text>([&](engine::ui::Text* t) {
      if (!t->text.empty()) texts.push_back(t->text);
      return true;
    });
    e->ForEachObjectOfType<TapButton>([&](TapButton* b) {
      const auto* rt = b->gameObject().GetComponent<engine::ui::RectTransform>();
      const std::string& name = b->gameObject().name();
      if (rt && !controls.contains(name)) {
        const auto r = rt->screenRect();
        controls[name] = {r.x + r.width / 2, r.y + r.height / 2};
      }
      return true;
    });
    j["frame"] = e->time.frameCount;
    const engine::ScreenInfo& sc = e->screen;
    j["screen"] = {sc.width, sc.height};
    j["safeArea"] = {sc.safeX, sc.safeY, sc.safeWidth, sc.safeHeight};
  }
  j["texts"] = texts;
  j["controls"] = controls;
  out = j.dump();
  return out.c_str();
}
#endif

#ifdef __EMSCRIPTEN__
namespace {
std::vector<double> g_frameMs;
}

// Times each frame from its start to the end of its drawing (1: drawn, as the window benchmark
// times a native frame; a browser's glFinish returns at once, so one pixel is read back, which
// waits for the GPU process; 2: the frame's own work only, the drawing left queued); off with 0.
extern "C" EMSCRIPTEN_KEEPALIVE void timber_measure_frames(int on) {
  Runtime* r = Runtime::Page();
  if (!r) return;
  g_frameMs.clear();
  if (!on) {
    r->afterPageFrame = nullptr;
    return;
  }
  auto* gl = dynamic_cast<engine::render::GlRenderer*>(&r->render().renderer());
  if (on != 1) gl = nullptr;
  r->afterPageFrame = [gl](double start) {
    std::uint8_t pixel[4];
    if (gl) gl->gl().ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    g_frameMs.push_back(emscripten_get_now() - start);
  };
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* timber_frame_samples() {
  static std::string out;
  out = nlohmann::json(g_frameMs).dump();
  return out.c_str();
}
#endif

#ifdef __EMSCRIPTEN__
#include "engine/platform/web_requests.h"

namespace {
nlohmann::json g_requests = nlohmann::json::object();

void Note(std::uint64_t id, const engine::platform::WebResult& r) {
  g_requests[std::to_string(id)] = {{"status", engine::platform::WebStatusName(r.status)},
                                    {"httpCode", r.httpCode},
                                    {"message", r.message},
                                    {"body", r.body.substr(0, 256)},
                                    {"bodyBytes", r.body.size()},
                                    {"width", r.picture.width},
                                    {"height", r.picture.height}};
}
}  // namespace

// A request through the game's own web-request service: 0 text, 1 picture, 2 a form post of one
// field. Returns its number; timber_request_results() holds what each one ended with.
extern "C" EMSCRIPTEN_KEEPALIVE double timber_debug_request(int kind, const char* url) {
  auto* web = engine::platform::WebRequests::Current();
  if (!web) return 0;
  auto keep = std::make_shared<std::uint64_t>(0);
  auto done = [keep](engine::platform::WebResult r) { Note(*keep, r); };
  if (kind == 0) *keep = web->GetText(url, done);
  else if (kind == 1) *keep = web->GetPicture(url, done);
  else *keep = web->PostForm(url, {{"message", "hello from the page"}}, done);
  return static_cast<double>(*keep);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* timber_request_results() {
  static std::string out;
  out = g_requests.dump();
  return out.c_str();
}
#endif

#ifdef __EMSCRIPTEN__
#include "engine/core/system.h"

namespace {
// The runner's sideways position after each frame, kept from the start of the next one.
class PlayerTrace : public engine::EngineSystem {
 public:
  void OnInput(engine::Engine& e) override {
    Player* p = Player::Self.get();
    if (p && on) xs.push_back({static_cast<double>(e.time.frameCount - 1), p->transform().position().x});
    if (xs.size() > 600) xs.erase(xs.begin(), xs.begin() + 300);
  }
  bool on = false;
  std::vector<std::pair<double, float>> xs;
};
PlayerTrace* g_trace = nullptr;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void timber_trace_player(int on) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  if (!g_trace) g_trace = &e->AddSystem<PlayerTrace>();
  g_trace->on = on != 0;
  g_trace->xs.clear();
}

// [[frame, x], ...]: where the runner stood after each frame since the trace began.
extern "C" EMSCRIPTEN_KEEPALIVE const char* timber_player_trace() {
  static std::string out;
  out = nlohmann::json(g_trace ? g_trace->xs : std::vector<std::pair<double, float>>{}).dump();
  return out.c_str();
}
#endif
