/*
 * Turns a fetched picture into a sprite covering all of it, which keeps its texture alive and
 * replaces the one InitMe stored.
 */
#include "game/remote/orvi_set_sprite_from_cloud.h"

#include <utility>

#include "game/remote/texture2d.h"

void OrviSetSpriteFromCloud::InitMe(const std::string& pUrl, std::shared_ptr<const engine::ui::Sprite> pSprite) {
  sprite = std::move(pSprite);
  Begin(pUrl);
}

void OrviSetSpriteFromCloud::Apply(engine::platform::WebResult& result) {
  sprite = WholeSprite(UploadTexture(engine(), std::move(result.picture)));
}
