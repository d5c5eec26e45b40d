/*
 * Uploads pictures to the renderer and ties each renderer copy to shared ownership of a Texture2D.
 * The custom deleter releases both together, WholeSprite lets a sprite share that ownership, and
 * TextureHolder ties it to a scene object.
 */
#include "game/remote/texture2d.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

std::shared_ptr<Texture2D> UploadTexture(engine::Engine& engine, engine::platform::Picture picture) {
  auto* rs = engine.GetSystem<engine::render::RenderSystem>();
  auto* owned = new Texture2D{std::move(picture), 0};
  if (rs) owned->id = rs->renderer().CreateTexture(owned->width(), owned->height(), owned->pixels.rgba.data());
  engine::Engine* uploader = &engine;
  return std::shared_ptr<Texture2D>(owned, [uploader](Texture2D* t) {
    // An id of 0 means there is no renderer copy to release, and an engine that is no longer
    // current must not be reached through the stored pointer.
    if (t->id && engine::Engine::Current() == uploader)
      if (auto* r = uploader->GetSystem<engine::render::RenderSystem>()) r->renderer().DestroyTexture(t->id);
    delete t;
  });
}

std::shared_ptr<const engine::ui::Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture) {
  struct Held {
    engine::ui::Sprite sprite;
    std::shared_ptr<Texture2D> texture;
  };
  auto held = std::make_shared<Held>(
      Held{*engine::ui::Sprite::Whole(texture->id, texture->width(), texture->height()), texture});
  // The aliasing pointer shows only the sprite but owns the whole Held, texture included.
  return std::shared_ptr<const engine::ui::Sprite>(held, &held->sprite);
}

void TextureHolder::Hold(engine::GameObject& owner, std::shared_ptr<Texture2D> texture) {
  auto* holder = owner.GetComponent<TextureHolder>();
  if (!holder) holder = &owner.AddComponent<TextureHolder>();
  holder->texture = std::move(texture);
}
