#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/web_requests.h"

// What moves bytes for WebRequests: libcurl on native builds, the browser's fetch on the web. The
// service decides everything else (what counts as success, pictures, callbacks); a transport only
// sends one request and reports how it ended.
namespace engine::platform {

struct TransportRequest {
  std::uint64_t id = 0;
  std::string url;
  std::string method = "GET";
  std::string contentType;  // of `body`; empty without one
  std::string body;
  // False for form posts: a 3xx comes back as it is, with its Location, for the service to judge.
  bool followRedirects = true;
};

enum class TransportEnd { Answered, ConnectionError, Timeout, TooLarge };

struct TransportAnswer {
  std::uint64_t id = 0;
  TransportEnd end = TransportEnd::ConnectionError;
  long httpCode = 0;    // 0 when no answer arrived
  std::string body;     // complete only when Answered
  std::string message;  // why it did not answer
  std::string location;  // the absolute target of a 3xx that was not followed
  // The answer may come from another address than the one asked (a redirect was followed, or the
  // transport cannot rule one out).
  bool maybeRedirected = false;
};

class WebTransport {
 public:
  virtual ~WebTransport() = default;
  // False when the request could not even start; nothing is reported for it then.
  virtual bool Start(TransportRequest request) = 0;
  // Ends a request without reporting it.
  virtual void Cancel(std::uint64_t id) = 0;
  // Advances without waiting and appends what has ended since the last call.
  virtual void Advance(std::vector<TransportAnswer>& ended) = 0;
  virtual std::size_t active() const = 0;
};

// The transport of this build; it reads `limits` at each start, so changes apply to later requests.
std::unique_ptr<WebTransport> MakeTransport(const WebLimits& limits);
// Once per process, before any thread starts.
void InitTransport();

}  // namespace engine::platform
