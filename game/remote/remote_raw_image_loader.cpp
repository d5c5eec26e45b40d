#include "game/remote/remote_raw_image_loader.h"

#include <utility>

#include "game/core/singleton.h"
#include "game/remote/texture2d.h"

void RemoteRawImageLoader::InitMe(const std::string& pUrl, engine::ui::RawImage* pRawImage) {
  rawImage = pRawImage;
  Begin(pUrl);
}

void RemoteRawImageLoader::Apply(engine::platform::WebResult& result) {
  auto& target = Require(rawImage, "rawImage", "OrviDownloadRawImage.StartDownload");
  auto texture = UploadTexture(engine(), std::move(result.picture));
  target.texture = texture->id;
  // The element names its texture by id only; the texture lives as long as the element's object.
  TextureHolder::Hold(target.gameObject(), std::move(texture));
  target.SetEnabled(true);
}
