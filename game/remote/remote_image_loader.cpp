/*
 * Uploads the fetched picture, shows it on the image and enables the image; the sprite keeps its
 * texture alive, so no TextureHolder is needed.
 */
#include "game/remote/remote_image_loader.h"

#include <utility>

#include "game/core/singleton.h"
#include "game/remote/texture2d.h"

void RemoteImageLoader::InitMe(const std::string& pUrl, engine::ui::Image* pImage) {
  image = pImage;
  Begin(pUrl);
}

void RemoteImageLoader::Apply(engine::platform::WebResult& result) {
  auto& target = Require(image, "image", "OrviDownloadImage.StartDownload");
  target.sprite = WholeSprite(UploadTexture(engine(), std::move(result.picture)));
  target.SetEnabled(true);
}
