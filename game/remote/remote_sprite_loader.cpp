/*
 * Wraps the fetched picture in a sprite that keeps its texture alive and replaces whatever sprite
 * InitMe was given.
 */
#include "game/remote/remote_sprite_loader.h"

#include <utility>

#include "game/remote/texture2d.h"

void RemoteSpriteLoader::InitMe(const std::string& pUrl, std::shared_ptr<const engine::ui::Sprite> pSprite) {
  sprite = std::move(pSprite);
  Begin(pUrl);
}

void RemoteSpriteLoader::Apply(engine::platform::WebResult& result) {
  sprite = WholeSprite(UploadTexture(engine(), std::move(result.picture)));
}
