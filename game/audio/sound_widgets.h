#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

// What the sound button shows, on an image; a press goes to AudioManager::FlipBothLevels.
class SFXUI : public engine::Component {
 public:
  std::shared_ptr<const engine::ui::Sprite> onSprite;
  std::shared_ptr<const engine::ui::Sprite> offSprite;

  void SetUI(bool pIsOn);
};

// What a music button shows, drawn as a box and an icon; a press goes to AudioManager::SetOnOffMusic.
class MusicUI : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> box;
  engine::Ref<engine::ui::Image> icon;

  void SetUI(bool pIsOn);
};
