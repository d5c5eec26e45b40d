/*
 * Runs each download as a routine that waits for the answer, then starts another attempt, gives
 * up, or applies the result and raises onLoaded.
 */
#include "game/remote/remote_loader.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

RemoteLoader::RemoteLoader(PendingRequest::Kind kind, bool loadOnStartDefault) : kind_(kind) {
  loadOnStart = loadOnStartDefault;
}

void RemoteLoader::Start() {
  if (loadOnStart) StartRoutine(StartDownload(url));
}

void RemoteLoader::Begin(const std::string& pUrl) {
  gameObject().SetActive(true);
  StartRoutine(StartDownload(pUrl));
}

engine::Routine RemoteLoader::StartDownload(std::string address) {
  PendingRequest request(engine(), kind_, address);
  co_await engine::WaitUntil([&request] { return request.done(); });
  if (!request.result().ok()) {
    ++errCount;
    // From a count of 0, the first two failures each start a new routine and the third, 3 > 2,
    // gives up.
    if (errCount > MAX_ERRORS) {
      if (RemovesItself()) engine::Destroy(this);
      co_return;
    }
    StartRoutine(StartDownload(address));
    co_return;
  }
  co_await engine::NextFrame();
  Apply(request.result());
  onLoaded.Invoke();
  if (RemovesItself()) engine::Destroy(this);
}
