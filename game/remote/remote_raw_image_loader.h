#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/remote/remote_loader.h"

// Shows a picture from an address on a raw-image element, then removes itself.
class RemoteRawImageLoader : public RemoteLoader {
 public:
  engine::Ref<engine::ui::RawImage> rawImage;

  RemoteRawImageLoader() : RemoteLoader(PendingRequest::Kind::Picture, false) {}
  void InitMe(const std::string& pUrl) { Begin(pUrl); }
  void InitMe(const std::string& pUrl, engine::ui::RawImage* pRawImage);

 protected:
  void Apply(engine::platform::WebResult& result) override;
};
