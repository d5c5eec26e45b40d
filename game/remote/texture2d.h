#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/platform/image_codec.h"
#include "engine/render/renderer.h"
#include "engine/ui/sprite.h"

namespace engine {
class Engine;
}

// A picture kept in memory and uploaded to the renderer. The renderer's copy is released with
// the last holder, as long as the engine that uploaded it is still the running one (scene
// objects, the usual holders, are freed before the renderer).
struct Texture2D {
  engine::platform::Picture pixels;
  engine::render::TextureId id = 0;  // 0 when the engine draws nothing
  int width() const { return pixels.width; }
  int height() const { return pixels.height; }
};

std::shared_ptr<Texture2D> UploadTexture(engine::Engine& engine, engine::platform::Picture picture);

// A sprite of the whole texture, pivot at its centre; it keeps the texture alive.
std::shared_ptr<const engine::ui::Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture);

// Keeps a texture alive for an element that shows it by id only (a raw image).
class TextureHolder : public engine::Component {
 public:
  std::shared_ptr<Texture2D> texture;
  static void Hold(engine::GameObject& owner, std::shared_ptr<Texture2D> texture);
};
