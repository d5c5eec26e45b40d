#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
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

// Bounds on every request; the defaults suit a phone on a slow network. Read as each request
// starts, except decodeThreads (read once).
struct WebLimits {
  long connectTimeoutMs = 10000;  // native only: the browser connects by its own rules
  long totalTimeoutMs = 30000;
  // A transfer slower than this many bytes per second for lowSpeedSeconds ends as a time-out
  // (native only).
  long lowSpeedBytesPerSecond = 32;
  long lowSpeedSeconds = 10;
  std::size_t maxBodyBytes = 8u * 1024 * 1024;
  long maxRedirects = 5;
  // Bytes all transfers together take in one pump, so a fast download spreads over frames (native
  // only: the browser hands a body over whole).
  std::size_t receiveBytesPerPump = 128u * 1024;
  int maxPictureWidth = 4096;
  int maxPictureHeight = 4096;
  // What a phone's memory and texture sizes allow for one picture: 2048 x 2048 RGBA8 is 16 MB.
  std::size_t maxPicturePixels = 2048u * 2048u;
  // Decode memory of all the pictures being decoded at once, from the decoder's hands to their
  // callbacks; past it a picture waits for the ones ahead (one alone always goes).
  std::size_t maxPictureBytesInFlight = 128u * 1024 * 1024;
  // Worker threads shared by all picture decodes; 0 (always so on the web) decodes one picture per
  // pump on the caller's thread.
  int decodeThreads = 1;
};

struct FormField {
  std::string name;
  std::string value;
};

class WebTransport;
class DecodePool;
struct TransportAnswer;

// HTTP requests that never block a frame. A transport (libcurl natively, the browser's fetch on
// the web) is advanced without waiting once per frame (OnInput); pictures are decoded by a small
// shared pool within a memory budget. Every completion callback runs on the main thread inside
// Pump(), never inside the call that started the request, and receives the result by move.
// Destroying the service cancels what is in flight without calling back.
//
// Only http and https are spoken; TLS peers are always verified; a redirect may only go to
// http or https, and only to https when the request was https. A form post is sent only when the
// form's own address answers it with a 2xx: a 307 or 308 (which keep the body) is followed, any
// other redirect ends as an HttpError.
class WebRequests : public EngineSystem {
 public:
  using Callback = std::function<void(WebResult)>;
  using RequestId = std::uint64_t;

  explicit WebRequests(WebLimits limits = {});
  ~WebRequests() override;
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // The service of Engine::Current(), or nullptr (logged) when it has none.
  static WebRequests* Current();

  RequestId GetText(const std::string& url, Callback done);
  // The body must be a PNG or JPEG within the picture limits, else BadContent or TooLarge.
  // The picture in the result is the decoder's own buffer, moved: take it with std::move.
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

  // Decode memory the pictures handed to the decoders may hold now (the budget's measure).
  std::size_t pictureBytesInFlight() const { return pictureBytes_; }

 private:
  enum class Kind { Text, Picture, Form };
  struct Request {
    RequestId id;
    Kind kind;
    std::string url;
    Callback done;
    std::string contentType, body;  // of a form post, kept to follow a 307 or 308
    int redirects = 0;
  };
  struct PictureJob {
    RequestId id;
    long httpCode;
    std::string bytes;
    std::size_t cost;
    Callback done;
  };
  struct Ready {
    RequestId id;
    WebResult result;
    Callback done;
  };

  RequestId Queue(Request request);
  bool Send(const Request& r);
  void Fail(Request& r, WebStatus status, std::string message, long httpCode = 0);
  void Answered(TransportAnswer& a);
  bool FollowFormRedirect(Request& r, const TransportAnswer& a);
  void Judge(Request& r, TransportAnswer& a);
  void StartDecodes();
  void CollectDecodes();
  void Deliver();

  WebLimits limits_;
  std::unique_ptr<WebTransport> transport_;
  std::unique_ptr<DecodePool> pool_;
  std::vector<Request> requests_;     // in the transport
  std::deque<PictureJob> waiting_;    // arrived, waiting for room in the decode budget
  std::vector<PictureJob> decoding_;  // handed to the pool (bytes moved there)
  std::deque<Ready> ready_;
  std::size_t pictureBytes_ = 0;
  RequestId nextId_ = 1;
  bool pumping_ = false;
};

}  // namespace engine::platform
