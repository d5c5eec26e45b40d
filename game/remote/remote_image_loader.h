#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/remote/remote_loader.h"

// Shows a picture from an address on a user-interface image, then removes itself.
class RemoteImageLoader : public RemoteLoader {
 public:
  engine::Ref<engine::ui::Image> image;

  RemoteImageLoader() : RemoteLoader(PendingRequest::Kind::Picture, false) {}
  void InitMe(const std::string& pUrl) { Begin(pUrl); }
  void InitMe(const std::string& pUrl, engine::ui::Image* pImage);

 protected:
  void Apply(engine::platform::WebResult& result) override;
};
