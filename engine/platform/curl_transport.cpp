#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/trust_store.h"
#include "engine/platform/web_transport.h"

namespace engine::platform {
namespace {

struct Transfer {
  TransportRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::size_t cap = 0;
  bool tooLarge = false;
  bool paused = false;
  bool waitingForTrust = false;   // not handed to libcurl until the certificates are read
  std::size_t* budget = nullptr;  // the transport's bytes left for this pump
  char error[CURL_ERROR_SIZE] = {};
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Counted here because the size option alone trusts the length the server announces.
  if (t->body.size() + bytes > t->cap) {
    t->tooLarge = true;
    return 0;  // anything but `bytes` aborts the transfer
  }
  // Past this pump's budget the transfer waits (libcurl keeps the data) until the next frame.
  if (*t->budget == 0) {
    t->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  *t->budget -= std::min(*t->budget, bytes);
  t->body.append(data, bytes);
  return bytes;
}

bool StartsWithHttps(const std::string& url) {
  if (url.size() < 8) return false;
  std::string scheme = url.substr(0, 8);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "https://";
}

const curl_version_info_data* Version() { return curl_version_info(CURLVERSION_NOW); }

// Whether libcurl was built with a CA bundle file, so that the CA folder can be left out.
bool HasDefaultCaBundle() {
  const curl_version_info_data* info = Version();
  return info && info->age >= CURLVERSION_NINTH && info->cainfo && *info->cainfo;
}

// Whether libcurl speaks TLS through OpenSSL, so that the certificates read ahead can be handed to it.
bool TlsByOpenSsl() {
  const curl_version_info_data* info = Version();
  return info && info->ssl_version && std::string_view(info->ssl_version).starts_with("OpenSSL");
}

// Every TLS connection verifies against the certificates read ahead instead of reading them itself.
CURLcode UseTrustStore(CURL*, void* sslContext, void*) {
  X509_STORE* store = TrustStore::Get();
  if (!store) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), store);
  return CURLE_OK;
}

void SetLimits(CURL* e, const WebLimits& limits) {
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
}

void SetTls(CURL* e) {
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (TlsByOpenSsl()) {
    // Read on a thread of their own, once: libcurl reading them would stall the connecting frame.
    curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, UseTrustStore);
  } else if (HasDefaultCaBundle()) {
    // With a CA folder set, every TLS connection reads the whole trust store again inside the frame
    // that connects; the bundle file alone is kept in the multi handle's cache after the first.
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  }
}

class CurlTransport final : public WebTransport {
 public:
  explicit CurlTransport(const WebLimits& limits) : limits_(limits) {
    multi_ = curl_multi_init();
    if (!multi_) Log::Error("Web requests: the network layer could not start; every request will fail");
    const curl_version_info_data* info = Version();
    if (info && !(info->features & CURL_VERSION_ASYNCHDNS))
      Log::Warning("Web requests: this libcurl resolves names synchronously; a slow DNS answer can stall a frame");
  }
  ~CurlTransport() override {
    for (auto& t : transfers_) Release(*t);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
  }

  bool Start(TransportRequest request) override {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->cap = limits_.maxBodyBytes;
    t->budget = &budget_;
    t->easy = multi_ ? curl_easy_init() : nullptr;
    if (!t->easy) return false;
    Configure(*t);
    // A secure request waits, without a frame waiting, until the certificates are read (the first one
    // starts the reading, so a program that never asks for https never reads them).
    t->waitingForTrust = TlsByOpenSsl() && StartsWithHttps(t->request.url) && !TrustStore::Ready();
    if (!t->waitingForTrust && !Begin(*t)) return false;
    transfers_.push_back(std::move(t));
    return true;
  }

  void Cancel(std::uint64_t id) override {
    const auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](auto& t) { return t->request.id == id; });
    if (it == transfers_.end()) return;
    Release(**it);
    transfers_.erase(it);
  }

  void Advance(std::vector<TransportAnswer>& ended) override {
    if (!multi_ || transfers_.empty()) return;
    BeginTrusted(ended);
    budget_ = limits_.receiveBytesPerPump;
    ResumePaused();
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      const auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                   [&](const auto& t) { return t->easy == msg->easy_handle; });
      if (it == transfers_.end()) continue;
      std::unique_ptr<Transfer> t = std::move(*it);
      transfers_.erase(it);
      ended.push_back(Finish(*t, msg->data.result));
      Release(*t);
    }
  }

  std::size_t active() const override { return transfers_.size(); }

 private:
  void Configure(Transfer& t) {
    CURL* e = t.easy;
    const TransportRequest& r = t.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, StartsWithHttps(r.url) ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
    SetLimits(e, limits_);
    SetTls(e);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    if (r.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());  // the transfer owns the body until it ends
      t.headers = curl_slist_append(t.headers, ("Content-Type: " + r.contentType).c_str());
      t.headers = curl_slist_append(t.headers, "Expect:");  // no wait for a 100 that small forms do not need
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }
  }

  bool Begin(Transfer& t) {
    t.waitingForTrust = false;
    if (curl_multi_add_handle(multi_, t.easy) == CURLM_OK) return true;
    Release(t);
    return false;
  }

  void BeginTrusted(std::vector<TransportAnswer>& ended) {
    const bool waiting =
        std::any_of(transfers_.begin(), transfers_.end(), [](const auto& t) { return t->waitingForTrust; });
    if (!waiting || !TrustStore::Ready()) return;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
      Transfer& t = **it;
      if (!t.waitingForTrust || Begin(t)) {
        ++it;
        continue;
      }
      TransportAnswer a;
      a.id = t.request.id;
      a.message = "could not start the request";
      ended.push_back(std::move(a));
      it = transfers_.erase(it);
    }
  }

  void Release(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
    t.easy = nullptr;
    t.headers = nullptr;
  }

  void ResumePaused() {
    // Starting from a different transfer each frame shares the budget fairly.
    const std::size_t n = transfers_.size();
    for (std::size_t k = 0; k < n; ++k) {
      Transfer& t = *transfers_[(resumeFrom_ + k) % n];
      if (!t.paused || budget_ == 0) continue;
      t.paused = false;
      curl_easy_pause(t.easy, CURLPAUSE_CONT);  // may deliver held data, and pause again
    }
    resumeFrom_ = n ? (resumeFrom_ + 1) % n : 0;
  }

  static TransportAnswer Finish(Transfer& t, CURLcode code) {
    TransportAnswer a;
    a.id = t.request.id;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &a.httpCode);
    long redirects = 0;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
    a.maybeRedirected = redirects > 0;
    const std::string detail = t.error[0] ? t.error : curl_easy_strerror(code);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      a.end = TransportEnd::TooLarge;
      a.message = "body over " + std::to_string(t.cap) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      a.end = TransportEnd::Timeout;
      a.message = detail;
    } else if (code != CURLE_OK) {
      a.end = TransportEnd::ConnectionError;
      a.message = detail;
    } else {
      a.end = TransportEnd::Answered;
      a.body = std::move(t.body);
      char* location = nullptr;
      if (!t.request.followRedirects && curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
          location)
        a.location = location;
    }
    return a;
  }

  const WebLimits& limits_;
  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::size_t budget_ = 0;
  std::size_t resumeFrom_ = 0;
};

}  // namespace

std::unique_ptr<WebTransport> MakeTransport(const WebLimits& limits) { return std::make_unique<CurlTransport>(limits); }

void InitTransport() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace engine::platform
#endif
