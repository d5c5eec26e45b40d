/*
 * Uploads the fetched picture as a new texture; the one given to InitMe is replaced, not written
 * into.
 */
#include "game/remote/remote_texture_loader.h"

#include <utility>

void RemoteTextureLoader::InitMe(const std::string& pUrl, std::shared_ptr<Texture2D> pTexture2D) {
  texture2D = std::move(pTexture2D);
  Begin(pUrl);
}

void RemoteTextureLoader::Apply(engine::platform::WebResult& result) {
  texture2D = UploadTexture(engine(), std::move(result.picture));
}
