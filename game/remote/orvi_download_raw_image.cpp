#include "game/remote/orvi_download_raw_image.h"

#include <utility>

#include "game/core/singleton.h"
#include "game/remote/texture2d.h"

void OrviDownloadRawImage::InitMe(const std::string& pUrl, engine::ui::RawImage* pRawImage) {
  rawImage = pRawImage;
  Begin(pUrl);
}

void OrviDownloadRawImage::Apply(engine::platform::WebResult& result) {
  auto& target = Require(rawImage, "rawImage", "OrviDownloadRawImage.StartDownload");
  auto texture = UploadTexture(engine(), std::move(result.picture));
  target.texture = texture->id;
  // The element names its texture by id only; the texture lives as long as the element's object.
  TextureHolder::Hold(target.gameObject(), std::move(texture));
  target.SetEnabled(true);
}
