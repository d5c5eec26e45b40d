#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/layer_matrix.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_event.h"

// Turns every click of the scene's input manager into a ray from the camera through the pointer,
// and runs its actions when the ray hits anything on its layers (this object or not).
class OnRaycastClick : public engine::Component {
 public:
  std::uint32_t raycastLayer = engine::physics::kAllLayers;
  engine::Ref<engine::render::Camera> camera;
  engine::ui::UiEvent<> onClickEvent;

  void Click();

 protected:
  void Start() override;
};
