#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace engine::platform {

// What the web build asks of the page that holds it (web/shell.html and web/page.js). On the
// desktop each of these does nothing, so callers need no platform tests of their own.

// The data folder lives in the browser's storage: files written under it are copied there
// after each durable write. A copy asked for while one runs is folded into the next.
void FlushBrowserStorage();
// Empty while the browser keeps what is written; else why it does not (private mode, quota).
std::string BrowserStorageProblem();
// The publisher kit's events, as DOM events on `window` and messages to a parent frame.
void SendPageEvent(const char* name, const std::string& detailJson);
// The notch and rounded-corner insets in drawable pixels (left, top, right, bottom); all zero
// outside the browser or where the page reports none.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};
Insets PageSafeAreaInsets();
// Whether the browser says it is online.
bool PageOnline();
// The first frame is drawn: the page takes its loading screen away.
void NoteFirstFrame();
// The page's storage and safe area into the engine: posts the storage problem as a notice once
// and keeps the screen's safe area at the page's insets. Called each frame by the web runtime.
void ApplyPageState(Engine& engine);

}  // namespace engine::platform
