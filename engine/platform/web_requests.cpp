/*
 * Runs web requests in steps and hands each result to a callback from inside Pump. A request waits
 * in requests_ while the transport works; text and form answers then go straight to ready_, while
 * pictures pass through waiting_ and decoding_, where a pool decodes them under a memory budget.
 * Failures are delivered through ready_ as well. Pump must be called repeatedly, since it alone
 * moves requests along and runs callbacks, and the id ties a request to its entry in each list,
 * the transport and the pool.
 */
#include "engine/platform/web_requests.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/decode_pool.h"
#include "engine/platform/multipart_form.h"
#include "engine/platform/web_transport.h"

namespace engine::platform {
namespace {

WebResult Failure(WebStatus status, std::string message, long httpCode = 0) {
  WebResult r;
  r.status = status;
  r.message = std::move(message);
  r.httpCode = httpCode;
  return r;
}

bool HasScheme(const std::string& url, const char* scheme) {
  const std::string prefix = std::string(scheme) + "://";
  if (url.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

WebStatus StatusOf(TransportEnd end) {
  switch (end) {
    case TransportEnd::Timeout: return WebStatus::Timeout;
    case TransportEnd::TooLarge: return WebStatus::TooLarge;
    default: return WebStatus::ConnectionError;
  }
}

// Filled by position, so the order must stay that of PictureLimits: width, height, bytes, pixels.
// Judge and StartDecodes both use it, so the header check and the decode get the same bounds.
PictureLimits PictureLimitsOf(const WebLimits& l) {
  return {l.maxPictureWidth, l.maxPictureHeight, l.maxBodyBytes, l.maxPicturePixels};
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

void WebRequests::InitNetwork() { InitTransport(); }

WebRequests::WebRequests(WebLimits limits) : limits_(limits) {
  InitNetwork();
  transport_ = MakeTransport(limits_);
  pool_ = std::make_unique<DecodePool>(limits_.decodeThreads);
}

WebRequests::~WebRequests() = default;

WebRequests* WebRequests::Current() {
  Engine* e = Engine::Current();
  WebRequests* w = e ? e->GetSystem<WebRequests>() : nullptr;
  if (!w) Log::Error("Web requests: the running engine has no web-request service");
  return w;
}

WebRequests::RequestId WebRequests::GetText(const std::string& url, Callback done) {
  return Queue({nextId_++, Kind::Text, url, std::move(done), {}, {}});
}

WebRequests::RequestId WebRequests::GetPicture(const std::string& url, Callback done) {
  return Queue({nextId_++, Kind::Picture, url, std::move(done), {}, {}});
}

WebRequests::RequestId WebRequests::PostForm(const std::string& url, const std::vector<FormField>& fields,
                                             Callback done) {
  // The content type names the boundary used in the body, so the two are kept together and resent
  // unchanged on a redirect.
  MultipartForm form = BuildMultipartForm(fields);
  return Queue({nextId_++, Kind::Form, url, std::move(done), std::move(form.contentType), std::move(form.body)});
}

WebRequests::RequestId WebRequests::Queue(Request request) {
  // The id is taken before the request is moved away. A failure here is only queued, so the
  // callback runs from Deliver and never before the caller has its id.
  const RequestId id = request.id;
  if (!HasScheme(request.url, "http") && !HasScheme(request.url, "https"))
    Fail(request, WebStatus::ConnectionError, "only http and https addresses are requested: " + request.url);
  else if (!Send(request))
    Fail(request, WebStatus::ConnectionError, "could not start the request");
  else
    requests_.push_back(std::move(request));
  return id;
}

bool WebRequests::Send(const Request& r) {
  TransportRequest t;
  t.id = r.id;
  t.url = r.url;
  if (r.kind == Kind::Form) {
    t.method = "POST";
    t.contentType = r.contentType;
    t.body = r.body;
    // A form's redirect must come back as an answer, so that FollowFormRedirect can decide on it.
    t.followRedirects = false;
  }
  return transport_->Start(std::move(t));
}

void WebRequests::Fail(Request& r, WebStatus status, std::string message, long httpCode) {
  ready_.push_back({r.id, Failure(status, std::move(message), httpCode), std::move(r.done)});
}

// Looks through the stages in the order a request passes them. A request whose callback is running
// has already left ready_, so cancelling it from there returns false.
bool WebRequests::Cancel(RequestId id) {
  auto sameId = [id](const auto& x) { return x.id == id; };
  if (auto it = std::find_if(requests_.begin(), requests_.end(), sameId); it != requests_.end()) {
    transport_->Cancel(id);
    requests_.erase(it);
    return true;
  }
  if (auto it = std::find_if(waiting_.begin(), waiting_.end(), sameId); it != waiting_.end()) {
    waiting_.erase(it);
    return true;
  }
  for (auto& d : decoding_) {
    if (d.id == id && d.done) {
      d.done = nullptr;  // the decode runs out and comes back empty
      pool_->Forget(id);
      return true;
    }
  }
  if (auto it = std::find_if(ready_.begin(), ready_.end(), sameId); it != ready_.end()) {
    ready_.erase(it);
    return true;
  }
  return false;
}

// Decodes cancelled in flight stay in decoding_ but are not counted, as no callback will follow.
std::size_t WebRequests::pending() const {
  std::size_t n = requests_.size() + waiting_.size() + ready_.size();
  for (const auto& d : decoding_)
    if (d.done) ++n;
  return n;
}

void WebRequests::Pump() {
  if (pumping_) return;  // a callback pumping again would deliver out of order
  pumping_ = true;
  if (!requests_.empty()) {
    std::vector<TransportAnswer> ended;
    transport_->Advance(ended);
    for (TransportAnswer& a : ended) Answered(a);
  }
  // Starting comes before collecting, so memory freed by the decodes collected now is used by the
  // next Pump.
  StartDecodes();
  CollectDecodes();
  Deliver();
  pumping_ = false;
}

void WebRequests::Answered(TransportAnswer& a) {
  const auto it = std::find_if(requests_.begin(), requests_.end(), [&a](const Request& r) { return r.id == a.id; });
  if (it == requests_.end()) return;
  // Taken out before anything else, because FollowFormRedirect may append to requests_, which
  // would invalidate `it`.
  Request r = std::move(*it);
  requests_.erase(it);
  if (a.end != TransportEnd::Answered) return Fail(r, StatusOf(a.end), std::move(a.message), a.httpCode);
  if (r.kind == Kind::Form && FollowFormRedirect(r, a)) return;
  Judge(r, a);
}

// Only 307 and 308 promise that the method and the body go on to the new address; after any other
// redirect the form would never see the message.
bool WebRequests::FollowFormRedirect(Request& r, const TransportAnswer& a) {
  if ((a.httpCode != 307 && a.httpCode != 308) || a.location.empty()) return false;
  // From https a form may go on only to https; from http either will do. A refused redirect
  // returns false and reaches Judge, which reports its 3xx code as an HttpError.
  const bool allowed = HasScheme(a.location, "https") || (HasScheme(a.location, "http") && !HasScheme(r.url, "https"));
  if (!allowed || r.redirects >= limits_.maxRedirects) return false;
  ++r.redirects;
  r.url = a.location;
  if (!Send(r)) {
    Fail(r, WebStatus::ConnectionError, "could not start the request");
    return true;
  }
  // Back under the same id, so the caller can still cancel it.
  requests_.push_back(std::move(r));
  return true;
}

void WebRequests::Judge(Request& r, TransportAnswer& a) {
  const long http = a.httpCode;
  if (http < 200 || http >= 300) {
    std::string why = "HTTP " + std::to_string(http);
    if (r.kind == Kind::Form && http >= 300 && http < 400) why += ": a redirected form post did not reach the form";
    return Fail(r, WebStatus::HttpError, std::move(why), http);
  }
  if (r.kind == Kind::Form && a.maybeRedirected)
    return Fail(r, WebStatus::HttpError, "the answer came from a redirect, not from the form itself", http);
  if (r.kind != Kind::Picture) {
    WebResult ok;
    ok.status = WebStatus::Success;
    ok.httpCode = http;
    ok.body = std::move(a.body);
    ready_.push_back({r.id, std::move(ok), std::move(r.done)});
    return;
  }
  // The header alone says whether the picture fits and what its decode will hold.
  const PictureHeader header = InspectPicture(
      {reinterpret_cast<const std::uint8_t*>(a.body.data()), a.body.size()}, PictureLimitsOf(limits_));
  if (!header.ok())
    return Fail(r, header.status == DecodeStatus::TooLarge ? WebStatus::TooLarge : WebStatus::BadContent,
                header.message, http);
  waiting_.push_back({r.id, http, std::move(a.body), header.DecodeBytes(), std::move(r.done)});
}

void WebRequests::StartDecodes() {
  while (!waiting_.empty()) {
    PictureJob& next = waiting_.front();
    // The decoding_.empty() test lets a picture costing more than the whole budget decode alone
    // instead of blocking the queue for good. With a limit of 30,000,000 and pictures of
    // 14,000,000, two run and the third waits, along with everything behind it.
    if (!decoding_.empty() && pictureBytes_ + next.cost > limits_.maxPictureBytesInFlight) return;
    pictureBytes_ += next.cost;
    pool_->Submit(next.id, std::move(next.bytes), PictureLimitsOf(limits_));
    decoding_.push_back(std::move(next));
    // Removed last, because `next` refers to the front element.
    waiting_.pop_front();
  }
}

void WebRequests::CollectDecodes() {
  std::vector<DecodePool::Done> finished;
  pool_->Collect(finished);
  for (DecodePool::Done& f : finished) {
    const auto it = std::find_if(decoding_.begin(), decoding_.end(), [&f](const auto& d) { return d.id == f.id; });
    if (it == decoding_.end()) continue;
    // Given back for cancelled decodes too, as StartDecodes charged them; skipping this would
    // shrink the budget for good.
    pictureBytes_ -= it->cost;
    if (it->done) {
      WebResult r;
      r.httpCode = it->httpCode;
      if (f.result.ok()) {
        r.status = WebStatus::Success;
        r.picture = std::move(f.result.picture);
      } else {
        r.status = f.result.status == DecodeStatus::TooLarge ? WebStatus::TooLarge : WebStatus::BadContent;
        r.message = std::move(f.result.message);
      }
      ready_.push_back({it->id, std::move(r), std::move(it->done)});
    }
    decoding_.erase(it);
  }
}

void WebRequests::Deliver() {
  // One at a time from the front: a callback may cancel a later one or start new requests.
  while (!ready_.empty()) {
    // Moved out and removed before the call, since the callback may change ready_ and leave a
    // reference into it dangling.
    Ready next = std::move(ready_.front());
    ready_.pop_front();
    if (next.done) next.done(std::move(next.result));
  }
}

}  // namespace engine::platform
