#include "engine/platform/web_requests.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/trust_store.h"

namespace engine::platform {

struct WebRequests::Transfer {
  RequestId id = 0;
  Kind kind = Kind::Text;
  std::string url;
  CURL* easy = nullptr;
  curl_mime* mime = nullptr;
  std::string body;
  std::size_t cap = 0;
  bool tooLarge = false;
  bool paused = false;
  bool waitingForTrust = false;  // not handed to libcurl until the certificates are read
  std::size_t* budget = nullptr;  // the service's bytes left for this pump
  Callback done;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<WebRequests::Transfer*>(user);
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

// Whether libcurl was built with a CA bundle file, so that the CA folder can be left out.
bool HasDefaultCaBundle() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info && info->age >= CURLVERSION_NINTH && info->cainfo && *info->cainfo;
}

// Whether libcurl speaks TLS through OpenSSL, so that the certificates read ahead can be handed to it.
bool TlsByOpenSsl() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info && info->ssl_version && std::string_view(info->ssl_version).starts_with("OpenSSL");
}

// Every TLS connection verifies against the certificates read ahead instead of reading them itself.
CURLcode UseTrustStore(CURL*, void* sslContext, void*) {
  X509_STORE* store = TrustStore::Get();
  if (!store) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), store);
  return CURLE_OK;
}

WebResult Failure(WebStatus status, std::string message, long httpCode = 0) {
  WebResult r;
  r.status = status;
  r.message = std::move(message);
  r.httpCode = httpCode;
  return r;
}

}  // namespace

const char* WebStatusName(WebStatus status) {
  switch (status) {
    case WebStatus::Success: return "Success";
    case WebStatus::ConnectionError: return "ConnectionError";
    case WebStatus::Timeout: return "Timeout";
    case WebStatus::HttpError: return "HttpError";
    case WebStatus::TooLarge: return "TooLarge";
    case WebStatus::BadContent: return "BadContent";
  }
  return "ConnectionError";
}

void WebRequests::InitNetwork() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebRequests::WebRequests(WebLimits limits) : limits_(limits) {
  InitNetwork();
  multi_ = curl_multi_init();
  if (!multi_) Log::Error("Web requests: the network layer could not start; every request will fail");
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (info && !(info->features & CURL_VERSION_ASYNCHDNS))
    Log::Warning("Web requests: this libcurl resolves names synchronously; a slow DNS answer can stall a frame");
}

WebRequests::~WebRequests() {
  for (auto& t : transfers_) Release(*t);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(multi_);
  // Decodes still running finish on their threads; their results are dropped.
  decodes_.clear();
}

WebRequests* WebRequests::Current() {
  Engine* e = Engine::Current();
  WebRequests* w = e ? e->GetSystem<WebRequests>() : nullptr;
  if (!w) Log::Error("Web requests: the running engine has no web-request service");
  return w;
}

WebRequests::RequestId WebRequests::GetText(const std::string& url, Callback done) {
  return Start(Kind::Text, url, nullptr, std::move(done));
}

WebRequests::RequestId WebRequests::GetPicture(const std::string& url, Callback done) {
  return Start(Kind::Picture, url, nullptr, std::move(done));
}

WebRequests::RequestId WebRequests::PostForm(const std::string& url, const std::vector<FormField>& fields,
                                             Callback done) {
  return Start(Kind::Form, url, &fields, std::move(done));
}

WebRequests::RequestId WebRequests::Start(Kind kind, const std::string& url, const std::vector<FormField>* fields,
                                          Callback done) {
  const RequestId id = nextId_++;
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->kind = kind;
  t->url = url;
  t->cap = limits_.maxBodyBytes;
  t->budget = &budget_;
  t->done = std::move(done);
  t->easy = multi_ ? curl_easy_init() : nullptr;
  if (!t->easy) {
    ready_.push_back(
        {id, Failure(WebStatus::ConnectionError, "the network layer is not available"), std::move(t->done)});
    return id;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, StartsWithHttps(url) ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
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
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (fields) {
    t->mime = curl_mime_init(e);
    for (const FormField& f : *fields) {
      curl_mimepart* part = curl_mime_addpart(t->mime);
      curl_mime_name(part, f.name.c_str());
      curl_mime_data(part, f.value.data(), f.value.size());
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
  }
  // A secure request waits, without a frame waiting, until the certificates are read (the first one
  // starts the reading, so a program that never asks for https never reads them).
  t->waitingForTrust = TlsByOpenSsl() && StartsWithHttps(url) && !TrustStore::Ready();
  if (!t->waitingForTrust && !Begin(*t)) {
    ready_.push_back({id, Failure(WebStatus::ConnectionError, "could not start the request"), std::move(t->done)});
    return id;
  }
  transfers_.push_back(std::move(t));
  return id;
}

bool WebRequests::Begin(Transfer& t) {
  t.waitingForTrust = false;
  if (curl_multi_add_handle(multi_, t.easy) == CURLM_OK) return true;
  Release(t);
  return false;
}

void WebRequests::BeginTrusted() {
  const bool waiting = std::any_of(transfers_.begin(), transfers_.end(), [](const auto& t) { return t->waitingForTrust; });
  if (!waiting || !TrustStore::Ready()) return;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = **it;
    if (!t.waitingForTrust || Begin(t)) {
      ++it;
      continue;
    }
    ready_.push_back({t.id, Failure(WebStatus::ConnectionError, "could not start the request"), std::move(t.done)});
    it = transfers_.erase(it);
  }
}

void WebRequests::Release(Transfer& t) {
  if (!t.easy) return;
  curl_multi_remove_handle(multi_, t.easy);
  curl_easy_cleanup(t.easy);
  curl_mime_free(t.mime);
  t.easy = nullptr;
  t.mime = nullptr;
}

bool WebRequests::Cancel(RequestId id) {
  for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
    if ((*it)->id != id) continue;
    Release(**it);
    transfers_.erase(it);
    return true;
  }
  for (auto& d : decodes_) {
    if (d.id == id && d.done) {
      d.done = nullptr;  // the decode runs out; its result is dropped
      return true;
    }
  }
  for (auto it = ready_.begin(); it != ready_.end(); ++it) {
    if (it->id != id) continue;
    ready_.erase(it);
    return true;
  }
  return false;
}

std::size_t WebRequests::pending() const {
  std::size_t n = transfers_.size() + ready_.size();
  for (const auto& d : decodes_)
    if (d.done) ++n;
  return n;
}

void WebRequests::Pump() {
  if (pumping_) return;  // a callback pumping again would deliver out of order
  pumping_ = true;
  if (multi_ && !transfers_.empty()) {
    BeginTrusted();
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
      Finish(*t, msg->data.result);
      Release(*t);
    }
  }
  CollectDecodes();
  Deliver();
  pumping_ = false;
}

void WebRequests::ResumePaused() {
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

void WebRequests::Finish(Transfer& t, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  long http = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &http);
  const std::string detail = t.error[0] ? t.error : curl_easy_strerror(code);
  WebResult r;
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r = Failure(WebStatus::TooLarge, "body over " + std::to_string(t.cap) + " bytes", http);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r = Failure(WebStatus::Timeout, detail, http);
  } else if (code != CURLE_OK) {
    r = Failure(WebStatus::ConnectionError, detail, http);
  } else if (http < 200 || http >= 300) {
    r = Failure(WebStatus::HttpError, "HTTP " + std::to_string(http), http);
  } else if (t.kind == Kind::Picture) {
    const PictureLimits pl{limits_.maxPictureWidth, limits_.maxPictureHeight, limits_.maxBodyBytes};
    auto bytes = std::make_shared<std::string>(std::move(t.body));
    decodes_.push_back(
        {t.id, http,
         std::async(std::launch::async,
                    [bytes, pl] {
                      return DecodePicture({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, pl);
                    }),
         std::move(t.done)});
    return;
  } else {
    r.status = WebStatus::Success;
    r.httpCode = http;
    r.body = std::move(t.body);
  }
  ready_.push_back({t.id, std::move(r), std::move(t.done)});
}

void WebRequests::CollectDecodes() {
  for (auto it = decodes_.begin(); it != decodes_.end();) {
    if (it->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    DecodeResult d = it->result.get();
    if (it->done) {
      WebResult r;
      r.httpCode = it->httpCode;
      if (d.ok()) {
        r.status = WebStatus::Success;
        r.picture = std::move(d.picture);
      } else {
        r.status = d.status == DecodeStatus::TooLarge ? WebStatus::TooLarge : WebStatus::BadContent;
        r.message = d.message;
      }
      ready_.push_back({it->id, std::move(r), std::move(it->done)});
    }
    it = decodes_.erase(it);
  }
}

void WebRequests::Deliver() {
  // One at a time from the front: a callback may cancel a later one or start new requests.
  while (!ready_.empty()) {
    Ready next = std::move(ready_.front());
    ready_.pop_front();
    if (next.done) next.done(next.result);
  }
}

}  // namespace engine::platform
