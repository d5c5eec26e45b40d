#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "game/input/game_input_actions.h"

// Aims a 2D pivot along the "Look" direction and mirrors the sprite to the side it aims at. Each frame
// it raises updateEvent, whose first listener is its own aiming; the scene may add more.
class RotateToMouse2D : public engine::Component {
 public:
  engine::Ref<engine::render::Camera> cam;
  std::unique_ptr<GameInputActions> inputs;
  engine::Event<> updateEvent;
  engine::Ref<engine::GameObject> aimTrans;
  engine::Ref<engine::GameObject> playerSpr;
  engine::Ref<engine::GameObject> crossHair;

  // The last aim, in degrees from +x toward +y.
  float Angle() const { return angle_; }

  void TouchPos();

 protected:
  void Awake() override;
  void Update() override;

 private:
  float angle_ = 0.0f;
};
