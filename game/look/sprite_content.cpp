/*
 * Turns resource paths into sprites through two layers of caching. Decoded pixels live in a static
 * map shared by the whole program, while uploaded textures and the sprites made from them belong
 * to one shelf component in one scene. Get answers from the shelf's map first; its first miss with
 * a render system present packs the listed pictures into an atlas, and a later miss uploads a
 * texture of its own.
 */
#include "game/look/sprite_content.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/ui/sprite_atlas.h"

namespace {

using PicturePtr = std::shared_ptr<const engine::platform::Picture>;

// Decoded files by file name, failures included, so a bad file is read and reported once.
PicturePtr Decoded(const std::string& file) {
  static std::map<std::string, PicturePtr> cache;
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  PicturePtr picture;
  if (const auto bytes = engine::platform::ReadFile(file)) {
    auto result =
        engine::platform::DecodePicture({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (result.ok())
      picture = std::make_shared<const engine::platform::Picture>(std::move(result.picture));
    else
      engine::Log::Error("Sprite \"" + file + "\" is not a picture: " + result.message);
  } else {
    engine::Log::Error("Sprite \"" + file + "\" could not be read");
  }
  cache.emplace(file, picture);
  return picture;
}

// With no slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path is the name;
// "Sprites/Money" gives "Money".
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

engine::Ref<SpriteShelf> SpriteShelf::last_;

// A scene build asks for its shelf once per picture; the last one found answers without a search.
SpriteShelf& SpriteShelf::Of(engine::Engine& engine) {
  // Both the engine and the scene must match, because last_ is static and may still point at a
  // shelf of another scene.
  const auto mine = [&](const SpriteShelf& shelf) {
    return &shelf.engine() == &engine && shelf.gameObject().scene() == &engine.activeScene();
  };
  if (SpriteShelf* shelf = last_.get(); shelf && mine(*shelf)) return *shelf;
  for (SpriteShelf* shelf : engine.FindObjectsOfType<SpriteShelf>(true))
    if (mine(*shelf)) return *(last_ = shelf);
  return *(last_ = &engine.CreateObject("Sprites").AddComponent<SpriteShelf>());
}

SpriteShelf::SpritePtr SpriteShelf::Get(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  auto* rs = engine().GetSystem<engine::render::RenderSystem>();
  if (rs && !packed_) {
    Pack(rs->renderer(), path);
    // Pack records a null sprite for a file that could not be decoded, so this lookup can succeed
    // and still return null. A picture the atlas gave no sprite for falls through and gets its own
    // texture.
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  }
  SpritePtr sprite;
  if (const PicturePtr picture = Decoded(engine().resources.FilePath(path, ".png"))) {
    engine::render::TextureId id = 0;
    if (rs) {
      id = rs->renderer().CreateTexture(picture->width, picture->height, picture->rgba.data());
      // Icons end at their edges: repeating would filter the opposite edge in.
      if (id) rs->renderer().SetTextureRepeat(id, false);
      if (id) textures_.push_back(id);
    }
    sprite = engine::ui::Sprite::Whole(id, picture->width, picture->height, NameOf(path));
  }
  sprites_.emplace(path, sprite);
  return sprite;
}

// The first picture asked for brings every known one into a shared atlas, so an interface's
// pictures draw from one texture.
void SpriteShelf::Pack(engine::render::Renderer& renderer, const std::string& first) {
  packed_ = true;
  std::vector<std::string> paths(std::begin(sprite_content::ALL), std::end(sprite_content::ALL));
  // A first picture outside ALL joins the atlas too; unlisted ones asked for later are uploaded
  // singly.
  if (std::find(paths.begin(), paths.end(), first) == paths.end()) paths.push_back(first);
  std::vector<std::string> packed;
  std::vector<PicturePtr> held;  // alive until uploaded
  std::vector<engine::ui::AtlasPicture> pictures;
  for (const std::string& path : paths) {
    const PicturePtr picture = Decoded(engine().resources.FilePath(path, ".png"));
    if (!picture) {
      sprites_.emplace(path, nullptr);
      continue;
    }
    held.push_back(picture);
    packed.push_back(path);
    pictures.push_back({NameOf(path), {picture->width, picture->height}, picture->rgba.data()});
  }
  engine::ui::SpriteAtlas atlas = engine::ui::BuildSpriteAtlas(renderer, pictures);
  // The shelf takes over the atlas textures, so OnDestroy frees them along with the single ones.
  textures_.insert(textures_.end(), atlas.textures.begin(), atlas.textures.end());
  for (std::size_t i = 0; i < packed.size(); ++i)
    if (atlas.sprites[i]) sprites_.emplace(packed[i], std::move(atlas.sprites[i]));
}

// Sprites handed out by Get carry these texture ids, so they must not be drawn once the shelf is
// gone.
void SpriteShelf::OnDestroy() {
  if (auto* rs = engine().GetSystem<engine::render::RenderSystem>())
    for (auto id : textures_) rs->renderer().DestroyTexture(id);
  textures_.clear();
}
