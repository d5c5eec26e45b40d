#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

// The sound button, on an image: one press flips both levels, each from its own stored value.
class SFXUI : public engine::Component {
 public:
  std::shared_ptr<const engine::ui::Sprite> onSprite;
  std::shared_ptr<const engine::ui::Sprite> offSprite;

  void Click();
  void SetUI(bool pIsOn);
};

// A music button drawn as a box and an icon.
class MusicUI : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> box;
  engine::Ref<engine::ui::Image> icon;

  void Click();
  void SetUI(bool pIsOn);
};
