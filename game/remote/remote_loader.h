#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/platform/web_requests.h"
#include "game/remote/pending_request.h"

// What the five cloud loaders share: one resource fetched from an address, up to three attempts
// in a row, the result applied to the loader's target, and then (as a rule) the loader removed.
// Failures are silent; the target keeps what it showed before.
class RemoteLoader : public engine::Component {
 public:
  static constexpr std::uint8_t MAX_ERRORS = 2;  // a failure past this many gives up

  std::string url;
  bool loadOnStart = false;
  // Failed attempts so far; never reset, so it wraps from 255 to 0.
  std::uint8_t errCount = 0;
  // After a result has been applied, before the loader is removed.
  engine::Event<> onLoaded;

 protected:
  RemoteLoader(PendingRequest::Kind kind, bool loadOnStartDefault);

  void Start() override;
  // The common part of every InitMe: the object switched on and a download started.
  void Begin(const std::string& pUrl);
  // Puts a successful answer into the target.
  virtual void Apply(engine::platform::WebResult& result) = 0;
  // Whether the loader removes itself after a success or a give-up.
  virtual bool RemovesItself() const { return true; }

 private:
  engine::Routine StartDownload(std::string address);

  PendingRequest::Kind kind_;
};
