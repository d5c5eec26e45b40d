#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "game/core/lifecycle.h"

// Fades a panel in the world as it nears the camera, so that it never lies over the character that
// the camera follows. Depths are along the camera's view and from the character's own (the run and
// the island walk hold the camera at different distances): fully shown beyond `shownDepth`, gone at
// `goneDepth` (negative: nearer the camera than the character).
class CameraNearFade : public engine::Component, public IUpdatable {
 public:
  engine::Ref<engine::ui::CanvasGroup> group;
  float shownDepth = 0.0f;
  float goneDepth = 0.0f;

  static float AlphaAt(float depth, float shownDepth, float goneDepth);
  void ManagedUpdate() override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::render::Camera> camera_;
};
