#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/web_transport.h"

// The browser's request (an XMLHttpRequest under emscripten's fetch) follows every redirect itself and
// cannot be told not to: a 301 or 302 to a POST goes on as a GET without the body, a 303 as a GET, a
// 307 or 308 as the same POST. The status seen here is the last answer's, so only the address that
// answered tells whether a redirect happened; emscripten 3.1.6 keeps the request object in its Fetch
// table, which is where the address is read.
EM_JS(int, td_fetch_redirected, (unsigned int id), {
  try {
    var xhr = (typeof Fetch !== 'undefined' && Fetch.xhrs) ? Fetch.xhrs[id - 1] : null;
    if (!xhr || !xhr.responseURL || !xhr.url_) return -1;
    var asked = new URL(xhr.url_, document.baseURI);
    asked.hash = "";
    return asked.href === xhr.responseURL ? 0 : 1;
  } catch (e) {
    return -1;
  }
});

// Closing a fetch in flight frees it but leaves the browser's request running, which would later write
// into the freed memory: the request is aborted first.
EM_JS(void, td_fetch_abort, (unsigned int id), {
  var xhr = (typeof Fetch !== 'undefined' && Fetch.xhrs) ? Fetch.xhrs[id - 1] : null;
  if (xhr) xhr.abort();
});

namespace engine::platform {
namespace {

struct Fetching {
  TransportRequest request;
  std::size_t cap = 0;
  double startedMs = 0;
  long timeoutMs = 0;
  emscripten_fetch_t* fetch = nullptr;
  const char* headers[3] = {"Content-Type", nullptr, nullptr};
  bool ended = false;
  TransportAnswer answer;
};

Fetching* Owner(emscripten_fetch_t* f) { return f ? static_cast<Fetching*>(f->userData) : nullptr; }

void End(Fetching& r, TransportEnd end, std::string message) {
  if (r.ended) return;
  r.ended = true;
  r.answer.id = r.request.id;
  r.answer.end = end;
  r.answer.message = std::move(message);
}

void OnProgress(emscripten_fetch_t* f) {
  Fetching* r = Owner(f);
  if (!r || r->ended) return;
  // totalBytes is the announced length (0 when none); dataOffset counts what has arrived so far.
  if (f->totalBytes > r->cap || f->dataOffset + f->numBytes > r->cap) {
    td_fetch_abort(f->id);
    End(*r, TransportEnd::TooLarge, "body over " + std::to_string(r->cap) + " bytes");
  }
}

void OnDone(emscripten_fetch_t* f) {
  Fetching* r = Owner(f);
  if (!r || r->ended) return;
  if (f->status == 0) {
    // The browser tells a time-out from a refused connection only by when it ends.
    const bool late = emscripten_get_now() - r->startedMs >= r->timeoutMs * 0.95;
    return End(*r, late ? TransportEnd::Timeout : TransportEnd::ConnectionError,
               late ? "timed out after " + std::to_string(r->timeoutMs) + " ms" : "no connection");
  }
  if (f->numBytes > r->cap || f->totalBytes > r->cap)
    return End(*r, TransportEnd::TooLarge, "body over " + std::to_string(r->cap) + " bytes");
  End(*r, TransportEnd::Answered, {});
  r->answer.httpCode = f->status;
  if (f->data && f->numBytes) r->answer.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
  r->answer.maybeRedirected = td_fetch_redirected(f->id) != 0;
}

class FetchTransport final : public WebTransport {
 public:
  explicit FetchTransport(const WebLimits& limits) : limits_(limits) {}
  ~FetchTransport() override {
    for (auto& r : fetching_) Close(*r);
  }

  bool Start(TransportRequest request) override {
    auto r = std::make_unique<Fetching>();
    r->request = std::move(request);
    r->cap = limits_.maxBodyBytes;
    r->timeoutMs = limits_.totalTimeoutMs;
    r->startedMs = emscripten_get_now();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, r->request.method.c_str(), sizeof attr.requestMethod - 1);
    // Never SYNCHRONOUS: the answer arrives between frames. REPLACE skips the IndexedDB cache.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, limits_.totalTimeoutMs));
    attr.onsuccess = OnDone;
    attr.onerror = OnDone;
    attr.onprogress = OnProgress;
    attr.userData = r.get();
    if (!r->request.body.empty() || r->request.method == "POST") {
      r->headers[1] = r->request.contentType.c_str();
      attr.requestHeaders = r->headers;
      attr.requestData = r->request.body.data();  // kept with the request until its fetch is closed
      attr.requestDataSize = r->request.body.size();
    }
    r->fetch = emscripten_fetch(&attr, r->request.url.c_str());
    if (!r->fetch) return false;
    fetching_.push_back(std::move(r));
    return true;
  }

  void Cancel(std::uint64_t id) override {
    const auto it = std::find_if(fetching_.begin(), fetching_.end(), [id](auto& r) { return r->request.id == id; });
    if (it == fetching_.end()) return;
    Close(**it);
    fetching_.erase(it);
  }

  void Advance(std::vector<TransportAnswer>& ended) override {
    for (auto it = fetching_.begin(); it != fetching_.end();) {
      Fetching& r = **it;
      if (!r.ended) {
        ++it;
        continue;
      }
      ended.push_back(std::move(r.answer));
      Close(r);
      it = fetching_.erase(it);
    }
  }

  std::size_t active() const override { return fetching_.size(); }

 private:
  static void Close(Fetching& r) {
    if (!r.fetch) return;
    r.fetch->userData = nullptr;  // closing calls the error handler of a fetch in flight
    if (!r.ended) td_fetch_abort(r.fetch->id);
    emscripten_fetch_close(r.fetch);
    r.fetch = nullptr;
  }

  const WebLimits& limits_;
  std::vector<std::unique_ptr<Fetching>> fetching_;
};

}  // namespace

std::unique_ptr<WebTransport> MakeTransport(const WebLimits& limits) { return std::make_unique<FetchTransport>(limits); }

void InitTransport() {}

}  // namespace engine::platform
#endif
