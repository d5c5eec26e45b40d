#pragma once
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/ui/text.h"
#include "game/core/lifecycle.h"
#include "game/run/damageable.h"

class BrokenPieces;

// A destructible target on the track. Its own object carries a trigger collider (the Drop layer) for
// the character: touched while standing, it kills; touched once broken, its drop is collected.
// Bullets hit a HittableBase on a collider of the intact model (the Target layer), which hides with it.
// The drop (dropT) carries a rigid body with gravity off until the break, a collider on a layer that
// meets the track but not the character (Piece), and an animator with the trigger "Despawn".
class DropBase : public engine::Component,
                 public IUpdatable,
                 public IDamageable,
                 public engine::physics::ContactListener {
 public:
  static constexpr std::uint8_t ROOT_SPEED = 45;      // drop spin, degrees per second
  static constexpr std::uint8_t VFX_ROOT_SPEED = 50;  // effect spin, the other way

  bool setValueProgressive = false;
  int levelChangedToDrop = 0;
  int levelChangedToHealth = 0;
  DropType dropType = DropType::Money;
  engine::Ref<engine::ui::Text> dropAmountText;
  engine::Ref<engine::ui::Text> healthText;
  engine::Ref<engine::GameObject> dropT;
  engine::Ref<engine::GameObject> vfxT;
  engine::Ref<engine::anim::Animator> dropAnim;
  engine::Ref<engine::GameObject> hitPosZ;
  engine::Ref<engine::GameObject> completeBase;
  engine::Ref<BrokenPieces> brokenPieces;
  int dropAmount = 0;
  int health = 0;
  engine::Ref<engine::GameObject> plateT;  // the drop and the hits left: it goes with the target

  // The level formulas of a progressive target, for level L (before the offsets).
  static int ProgressiveDropAmount(DropType pType, int pLevel);
  static int ProgressiveHealth(DropType pType, int pLevel);

  void ManagedUpdate() override;
  void TakeDamage(int pDamage, glm::vec2 pHitPoint) override;
  void Die();

  void OnTriggerEnter(engine::physics::Collider& other) override;

 protected:
  void Start() override;

 private:
  void Collect();
};
