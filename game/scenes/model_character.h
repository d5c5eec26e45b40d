#pragma once
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// The lumberjack: a low-poly figure about 2 units tall, feet at the origin, facing +z, with jointed
// arms and legs, and an axe in the right hand. Built under `character` as "Body".
engine::GameObject& BuildCharacterModel(engine::GameObject& character);

// Poses the figure from its animation controller's state each frame: running legs, the overhand
// throw (its release lines up with the controller's "Shoot" event), walking, cheering at the finish,
// falling at a death and slumping at a defeat.
class CharacterPose : public engine::Component {
 public:
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<engine::GameObject> body, armL, armR, legL, legR, head;

  // The arm's swing about x (degrees; negative raises it forward) at a point of the throw's cycle.
  static float ThrowSwing(float cycle);
  // The cycle point at which the throw lets go, where the controller fires "Shoot".
  static constexpr float RELEASE = 0.45f;

 protected:
  void LateUpdate() override;

 private:
  void Limbs(float legSwing, float armSwingL, float armSwingR);
};
