#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_event.h"

// How a WorldButton shows that it is switched off.
enum class WorldButtonOffStyle : int { None = 0, Image = 1, Color = 2, BlockObject = 3 };

// The button for objects in the world. It has no pointer hook: an event bound in the scene calls OnPointerDown.
class WorldButton : public engine::Component {
 public:
  WorldButtonOffStyle transType = WorldButtonOffStyle::None;
  std::shared_ptr<const engine::ui::Sprite> enableSprite, disableSprite;
  glm::vec4 enableColor{1.0f}, disableColor{1.0f};
  engine::Ref<engine::GameObject> disableObject;
  engine::ui::UiEvent<> onClickEvent;
  bool isEnable = true;

  void OnPointerDown();
  void Disable();
  void Enable();
  void AddListener(std::function<void()> action) { onClickEvent.AddListener(std::move(action)); }
  WorldButtonOffStyle TransType() const { return transType; }

 private:
  void ShowLook(bool pEnabled, const char* caller);
};
