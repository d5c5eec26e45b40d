/*
 * Uploads a fetched picture as a new texture, which takes the place of the one InitMe stored.
 */
#include "game/remote/orvi_download_texture.h"

#include <utility>

void OrviDownloadTexture::InitMe(const std::string& pUrl, std::shared_ptr<Texture2D> pTexture2D) {
  texture2D = std::move(pTexture2D);
  Begin(pUrl);
}

void OrviDownloadTexture::Apply(engine::platform::WebResult& result) {
  texture2D = UploadTexture(engine(), std::move(result.picture));
}
