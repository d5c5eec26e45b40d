#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/ui/sprite.h"

// Resource paths of the game's pictures ("Sprites/Money" -> content/Sprites/Money.png), painted by
// tools/sprite_gen.
namespace sprite_content {
constexpr const char* MONEY = "Sprites/Money";
constexpr const char* WOOD = "Sprites/Wood";
constexpr const char* HIT = "Sprites/Hit";
constexpr const char* AD = "Sprites/Ad";
constexpr const char* SOUND_ON = "Sprites/SoundOn";
constexpr const char* SOUND_OFF = "Sprites/SoundOff";
constexpr const char* BUTTON = "Sprites/Button";
constexpr const char* PANEL = "Sprites/Panel";
constexpr const char* JOYSTICK_BASE = "Sprites/JoystickBase";
constexpr const char* JOYSTICK_KNOB = "Sprites/JoystickKnob";
constexpr const char* PROGRESS_BACK = "Sprites/ProgressBack";
constexpr const char* PROGRESS_FILL = "Sprites/ProgressFill";
constexpr const char* DESERT = "Sprites/Desert";
constexpr const char* SNOW = "Sprites/Snow";
constexpr const char* FOREST = "Sprites/Forest";
constexpr const char* HAND = "Sprites/Hand";
constexpr const char* ALL[] = {
    MONEY,         WOOD,          HIT,           AD,     SOUND_ON, SOUND_OFF, BUTTON, PANEL, JOYSTICK_BASE,
    JOYSTICK_KNOB, PROGRESS_BACK, PROGRESS_FILL, DESERT, SNOW,     FOREST,    HAND};
}  // namespace sprite_content

// The pictures of one scene. Files are decoded once per program run; each scene uploads them, the
// known ones as one atlas, and frees them with itself.
class SpriteShelf : public engine::Component {
 public:
  using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;
  // The active scene's shelf, made on first use.
  static SpriteShelf& Of(engine::Engine& engine);
  // The picture at a resource path; null, logged once per file, when it is missing or not a picture.
  // Without a drawing system the sprite has its size but no texture.
  SpritePtr Get(const std::string& path);

 protected:
  void OnDestroy() override;

 private:
  void Pack(engine::render::Renderer& renderer, const std::string& first);

  static engine::Ref<SpriteShelf> last_;
  bool packed_ = false;
  std::map<std::string, SpritePtr> sprites_;
  std::vector<engine::render::TextureId> textures_;
};
