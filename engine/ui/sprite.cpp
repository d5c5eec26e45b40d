/*
 * Maps a sprite's pixel rect, counted from the lower left, to texture coordinates whose v runs
 * down from the top row.
 */
#include "engine/ui/sprite.h"

namespace engine::ui {

std::shared_ptr<Sprite> Sprite::Whole(render::TextureId texture, int width, int height, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = texture;
  s->textureSize = {width, height};
  s->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  return s;
}

glm::vec2 Sprite::uvMin() const {
  // A texture without a size maps to its whole area rather than dividing by zero.
  if (textureSize.x <= 0 || textureSize.y <= 0) return {0, 1};
  return {rect.x / textureSize.x, 1.0f - rect.y / textureSize.y};
}

glm::vec2 Sprite::uvMax() const {
  if (textureSize.x <= 0 || textureSize.y <= 0) return {1, 0};
  return {rect.xMax() / textureSize.x, 1.0f - rect.yMax() / textureSize.y};
}

}  // namespace engine::ui
