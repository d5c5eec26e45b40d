#include "game/remote/pending_request.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using engine::platform::WebRequests;

PendingRequest::PendingRequest(engine::Engine& engine, Kind kind, const std::string& url) {
  auto* web = engine.GetSystem<WebRequests>();
  if (!HasService(web)) return;
  web_ = web;
  id_ = kind == Kind::Picture ? web->GetPicture(url, Receiver()) : web->GetText(url, Receiver());
}

PendingRequest::PendingRequest(engine::Engine& engine, const std::string& url,
                               const std::vector<engine::platform::FormField>& fields) {
  auto* web = engine.GetSystem<WebRequests>();
  if (!HasService(web)) return;
  web_ = web;
  id_ = web->PostForm(url, fields, Receiver());
}

PendingRequest::~PendingRequest() {
  if (web_ && !state_->done) web_->Cancel(id_);
}

WebRequests::Callback PendingRequest::Receiver() {
  // The state, not this object: the answer may come after the waiting routine is gone.
  // Taken by move: a picture's pixels are tens of megabytes, never copied on the main thread.
  return [state = state_](engine::platform::WebResult r) {
    state->result = std::move(r);
    state->done = true;
  };
}

bool PendingRequest::HasService(WebRequests* web) {
  if (web) return true;
  engine::Log::Error("Web requests: the engine has no web-request service; the request fails");
  state_->result.message = "no web-request service";
  state_->done = true;
  return false;
}
