#pragma once
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/platform/image_codec.h"

namespace engine {
class Engine;
}

namespace engine::platform {

enum class WebStatus { Success, ConnectionError, Timeout, HttpError, TooLarge, BadContent };
const char* WebStatusName(WebStatus status);

struct WebResult {
  WebStatus status = WebStatus::ConnectionError;
  long httpCode = 0;    // the server's final status; 0 when no answer arrived
  std::string message;  // what went wrong, for logs; empty on success
  std::string body;     // text requests and form posts
  Picture picture;      // picture requests
  bool ok() const { return status == WebStatus::Success; }
};

// Bounds on every request; the defaults suit a phone on a slow network.
struct WebLimits {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  // A transfer slower than this many bytes per second for lowSpeedSeconds ends as a time-out.
  long lowSpeedBytesPerSecond = 32;
  long lowSpeedSeconds = 10;
  std::size_t maxBodyBytes = 8u * 1024 * 1024;
  long maxRedirects = 5;
  // Bytes all transfers together take in one pump, so a fast download spreads over frames.
  std::size_t receiveBytesPerPump = 128u * 1024;
  int maxPictureWidth = 4096;
  int maxPictureHeight = 4096;
};

struct FormField {
  std::string name;
  std::string value;
};

// HTTP requests that never block a frame. Transfers run in libcurl's multi interface, advanced
// without waiting once per frame (OnInput); pictures are decoded on a worker thread. Every
// completion callback runs on the main thread inside Pump(), never inside the call that started
// the request. Destroying the service cancels what is in flight without calling back.
//
// Only http and https are spoken; TLS peers are always verified; a redirect may only go to
// http or https, and only to https when the request was https.
class WebRequests : public EngineSystem {
 public:
  using Callback = std::function<void(const WebResult&)>;
  using RequestId = std::uint64_t;

  explicit WebRequests(WebLimits limits = {});
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // The service of Engine::Current(), or nullptr (logged) when it has none.
  static WebRequests* Current();

  RequestId GetText(const std::string& url, Callback done);
  // The body must be a PNG or JPEG within the picture limits, else BadContent or TooLarge.
  RequestId GetPicture(const std::string& url, Callback done);
  // A multipart/form-data POST with one text part per field, in order.
  RequestId PostForm(const std::string& url, const std::vector<FormField>& fields, Callback done);
  // Drops a request; its callback will not run. False when it already completed.
  bool Cancel(RequestId id);

  // Advances transfers without waiting and delivers what has completed.
  void Pump();
  void OnInput(Engine&) override { Pump(); }

  // Requests started and not yet delivered or cancelled.
  std::size_t pending() const;
  WebLimits& limits() { return limits_; }

  // Once per process, before any thread starts; the constructor calls it too.
  static void InitNetwork();

  struct Transfer;  // one transfer's state, private to the implementation

 private:
  enum class Kind { Text, Picture, Form };
  struct Decoding {
    RequestId id;
    long httpCode;
    std::future<DecodeResult> result;
    Callback done;
  };
  struct Ready {
    RequestId id;
    WebResult result;
    Callback done;
  };

  RequestId Start(Kind kind, const std::string& url, const std::vector<FormField>* fields, Callback done);
  bool Begin(Transfer& t);
  void BeginTrusted();
  void Finish(Transfer& t, int curlCode);
  void ResumePaused();
  void CollectDecodes();
  void Deliver();
  void Release(Transfer& t);

  WebLimits limits_;
  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<Decoding> decodes_;
  std::deque<Ready> ready_;
  RequestId nextId_ = 1;
  std::size_t budget_ = 0;
  std::size_t resumeFrom_ = 0;
  bool pumping_ = false;
};

}  // namespace engine::platform
