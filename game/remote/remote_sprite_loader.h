#pragma once
#include <memory>
#include <string>

#include "engine/ui/sprite.h"
#include "game/remote/remote_loader.h"

// Stores a picture from an address as a sprite of the whole picture. With destroyAfterLoad
// cleared it stays after a success or a give-up and can be started again.
class RemoteSpriteLoader : public RemoteLoader {
 public:
  std::shared_ptr<const engine::ui::Sprite> sprite;
  bool destroyAfterLoad = true;

  RemoteSpriteLoader() : RemoteLoader(PendingRequest::Kind::Picture, true) {}
  void InitMe(const std::string& pUrl) { Begin(pUrl); }
  void InitMe(const std::string& pUrl, std::shared_ptr<const engine::ui::Sprite> pSprite);

 protected:
  void Apply(engine::platform::WebResult& result) override;
  bool RemovesItself() const override { return destroyAfterLoad; }
};
