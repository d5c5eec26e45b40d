/*
 * Connects the engine to the web page that hosts it, through small JavaScript functions on
 * Module.timberPage. In a browser build the C++ functions convert strings and numbers for those
 * calls; in other builds the same names are stubs with neutral answers. ApplyPageState sits above
 * both versions, so it works unchanged on either: with the stubs it posts nothing and makes the
 * whole screen safe.
 */
#include "engine/platform/browser_page.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Each of these calls into web/page.js, which owns the page's state; a page without it (an
// embedder's own shell) leaves them doing nothing.
EM_JS(void, td_flush_storage, (), { if (Module.timberPage) Module.timberPage.flushStorage(); });
// stringToNewUTF8 allocates on the C heap, so the caller must free the result; 0 means no problem.
EM_JS(char*, td_storage_problem, (), {
  var p = Module.timberPage ? Module.timberPage.storageProblem() : "";
  return p ? stringToNewUTF8(p) : 0;
});
// JSON.parse throws on malformed text, so detail must be valid JSON.
EM_JS(void, td_send_page_event, (const char* name, const char* detail), {
  if (Module.timberPage) Module.timberPage.sendEvent(UTF8ToString(name), JSON.parse(UTF8ToString(detail)));
});
EM_JS(int, td_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, td_first_frame, (), {
  if (Module.timberPage && Module.timberPage.firstFrame) Module.timberPage.firstFrame();
});
// The pointer is a byte address and HEAPF32 counts in four-byte floats, hence the shift: address
// 1024 is index 256. The caller supplies room for four floats.
EM_JS(int, td_safe_area, (float* out), {
  var s = Module.timberPage ? Module.timberPage.safeArea() : null;
  if (!s) return 0;
  HEAPF32[(out >> 2) + 0] = s.left;
  HEAPF32[(out >> 2) + 1] = s.top;
  HEAPF32[(out >> 2) + 2] = s.right;
  HEAPF32[(out >> 2) + 3] = s.bottom;
  return 1;
});
#endif

namespace engine::platform {

#ifdef __EMSCRIPTEN__
void FlushBrowserStorage() { td_flush_storage(); }

std::string BrowserStorageProblem() {
  char* p = td_storage_problem();
  if (!p) return {};
  std::string out(p);
  free(p);
  return out;
}

void SendPageEvent(const char* name, const std::string& detailJson) {
  td_send_page_event(name, detailJson.c_str());
}

void NoteFirstFrame() { td_first_frame(); }
bool PageOnline() { return td_online() != 0; }

Insets PageSafeAreaInsets() {
  float v[4] = {0, 0, 0, 0};
  if (!td_safe_area(v)) return {};
  // The order must match both td_safe_area and the fields of Insets.
  return {v[0], v[1], v[2], v[3]};
}
#else
void FlushBrowserStorage() {}
void NoteFirstFrame() {}
bool PageOnline() { return true; }
std::string BrowserStorageProblem() { return {}; }
void SendPageEvent(const char*, const std::string&) {}
Insets PageSafeAreaInsets() { return {}; }
#endif

void ApplyPageState(Engine& engine) {
  const std::string problem = BrowserStorageProblem();
  // The log line depends on Post returning true, which keeps a lasting problem from being logged
  // on every call.
  if (!problem.empty() && engine.notices.Post("storage.refused", problem)) Log::Error("Storage: " + problem);
  const Insets in = PageSafeAreaInsets();
  ScreenInfo& s = engine.screen;
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  // The screen's origin is at the bottom left; the page measures from the top.
  s.safeX = std::clamp(in.left, 0.0f, w);
  // On a 1000 by 2000 screen with insets of 100 at the top and 50 at the bottom, safeY is 50 and
  // safeHeight 1850. Insets that overlap give a size of 0, not a negative one.
  s.safeY = std::clamp(in.bottom, 0.0f, h);
  s.safeWidth = std::max(0.0f, w - s.safeX - std::clamp(in.right, 0.0f, w));
  s.safeHeight = std::max(0.0f, h - s.safeY - std::clamp(in.top, 0.0f, h));
}

}  // namespace engine::platform
