#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/lifecycle.h"

// Scrolls a mesh's texture along v, towards negative values, on a material of the mesh's own.
class AnimatedMaterial : public engine::Component, public IUpdatable {
 public:
  static constexpr float MAT_SPEED = 2.0f;  // texture units per second

  engine::Ref<engine::render::MeshRenderer> meshR;
  engine::render::MaterialPtr mat;
  float counter = 0.0f;

  void StartAnimation();
  // The texture keeps its last offset until started again.
  void StopAnimation();

  void ManagedUpdate() override;

 protected:
  void Start() override;
};
