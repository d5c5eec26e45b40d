#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/web_requests.h"

namespace engine {
class Engine;
}

// A web request that a routine waits on (co_await engine::WaitUntil on done()). Dropping it
// before the answer arrives, as when the routine's owner is destroyed, cancels the transfer, so
// no answer is ever delivered to a freed component.
class PendingRequest {
 public:
  enum class Kind { Text, Picture };

  PendingRequest(engine::Engine& engine, Kind kind, const std::string& url);
  // A multipart form POST.
  PendingRequest(engine::Engine& engine, const std::string& url,
                 const std::vector<engine::platform::FormField>& fields);
  ~PendingRequest();
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;

  bool done() const { return state_->done; }
  engine::platform::WebResult& result() { return state_->result; }

 private:
  struct State {
    bool done = false;
    engine::platform::WebResult result;
  };
  engine::platform::WebRequests::Callback Receiver();
  bool HasService(engine::platform::WebRequests* web);

  std::shared_ptr<State> state_ = std::make_shared<State>();
  engine::platform::WebRequests* web_ = nullptr;
  engine::platform::WebRequests::RequestId id_ = 0;
};
