#pragma once
#include <memory>
#include <string>

#include "game/remote/remote_loader.h"
#include "game/remote/texture2d.h"

// Stores a picture from an address as a texture, then removes itself: a caller takes
// `texture2D` within the frame of onLoaded.
class RemoteTextureLoader : public RemoteLoader {
 public:
  std::shared_ptr<Texture2D> texture2D;

  RemoteTextureLoader() : RemoteLoader(PendingRequest::Kind::Picture, false) {}
  void InitMe(const std::string& pUrl) { Begin(pUrl); }
  void InitMe(const std::string& pUrl, std::shared_ptr<Texture2D> pTexture2D);

 protected:
  void Apply(engine::platform::WebResult& result) override;
};
