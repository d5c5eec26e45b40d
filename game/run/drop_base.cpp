/*
 * Runs a breakable target from its first values to the pickup of its drop. Start settles the
 * amount and the health and joins the update list, which spins the drop and the effect. TakeDamage
 * lowers the health and calls Die at zero, which hides the intact model, lets the drop fall and
 * sets off the broken pieces. The health also decides what a touch on the trigger means: the
 * player's death before the break, a collection after it.
 */
#include "game/run/drop_base.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/saturate.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "game/audio/audio_manager.h"
#include "game/audio/vibration.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/economy/idle_converter.h"
#include "game/economy/inventory_manager.h"
#include "game/motion/hit_vfx.h"
#include "game/motion/motion_math.h"
#include "game/run/broken_pieces.h"
#include "game/run/move_obstacle.h"
#include "game/run/player.h"
#include "game/save/player_save.h"

namespace {
void Show(const engine::Ref<engine::ui::Text>& text, int value, const char* field) {
  Require(text, field, "DropBase").text = IdleConverter::GetStringPrice(value);
}
}  // namespace

int DropBase::ProgressiveDropAmount(DropType pType, int pLevel) {
  const float level = static_cast<float>(pLevel);
  return engine::SatTrunc(pType == DropType::Money ? LevelFormula::GetLinearValue(2.0f, 1.2f, level)
                                                   : LevelFormula::GetLinearValue(4.0f, 1.35f, level));
}

int DropBase::ProgressiveHealth(DropType pType, int pLevel) {
  const float level = static_cast<float>(pLevel);
  return engine::SatTrunc(pType == DropType::Money ? LevelFormula::GetLinearValue(1.0f, 1.4f, level)
                                                   : LevelFormula::GetLinearValue(1.0f, 1.25f, level));
}

void DropBase::Start() {
  if (setValueProgressive) {
    const int level = PlayerSave::GetLevel();
    // Replaces whatever amount and health were set before. The two offsets let them follow
    // different levels: at level 5 with offsets 0 and 2, the drop is worked out for level 5 and
    // the health for level 7.
    dropAmount = ProgressiveDropAmount(dropType, engine::SatAdd(level, levelChangedToDrop));
    health = ProgressiveHealth(dropType, engine::SatAdd(level, levelChangedToHealth));
  }
  // Fetched once here and kept for Collect, which sets its trigger.
  dropAnim = Require(dropT, "dropT", "DropBase.Start").GetComponent<engine::anim::Animator>();
  Show(dropAmountText, dropAmount, "dropAmountText");
  Show(healthText, health, "healthText");
  Require(UpdateManager::Instance, "UpdateManager", "DropBase.Start").Add(this);
}

void DropBase::ManagedUpdate() {
  const float dt = time().deltaTime();
  if (dropT) dropT->transform().Rotate({0.0f, ROOT_SPEED * dt, 0.0f});
  if (vfxT) vfxT->transform().Rotate({0.0f, -VFX_ROOT_SPEED * dt, 0.0f});
}

void DropBase::TakeDamage(int pDamage, glm::vec2 pHitPoint) {
  // The hit point has only x and y, so the burst takes its depth from hitPosZ.
  const float z = Require(hitPosZ, "hitPosZ", "DropBase.TakeDamage").transform().position().z;
  HitVFX::Play({pHitPoint.x, pHitPoint.y, z});
  health = engine::SatSub(health, pDamage);
  if (health <= 0) {
    // A hit of 5 on a health of 3 leaves -2; setting it to 0 keeps a negative count off the text.
    health = 0;
    Die();
  }
  Show(healthText, health, "healthText");
}

void DropBase::Die() {
  // A moving target stops where it is.
  if (auto* mover = GetComponent<MoveObstacle>()) mover->Stop();
  // Ends both spins, so the drop is no longer turned by hand when gravity takes it.
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  Require(AudioManager::Instance, "AudioManager", "DropBase.Die").PlayDropBaseBreakSFX();
  vibration::Buzz(engine(), vibration::Cue::TargetBreak);
  Require(completeBase, "completeBase", "DropBase.Die").SetActive(false);
  if (plateT) plateT->SetActive(false);
  auto* body = Require(dropT, "dropT", "DropBase.Die").GetComponent<engine::physics::RigidBody>();
  Require(body, "dropT's rigid body", "DropBase.Die").SetUseGravity(true);
  Require(brokenPieces, "breakedBase", "DropBase.Die").Break();
}

void DropBase::OnTriggerEnter(engine::physics::Collider& other) {
  // Health below 1 means that the target is broken. While it stands, an object without a Player
  // component passes through with no effect.
  if (health < 1) {
    Collect();
    return;
  }
  if (Player* player = other.gameObject().GetComponent<Player>()) player->Die();
}

void DropBase::Collect() {
  Require(dropAnim, "dropAnim", "DropBase.OnTriggerEnter").SetTrigger("Despawn");
  // One collection only: whatever touches the trigger next finds it off.
  for (const auto& component : gameObject().components())
    if (auto* c = dynamic_cast<engine::physics::Collider*>(component.get()); c && c->isTrigger) c->SetEnabled(false);
  Require(AudioManager::Instance, "AudioManager", "DropBase.OnTriggerEnter").PlayMoneySFX();
  auto& inventory = Require(InventoryManager::Instance, "InventoryManager", "DropBase.OnTriggerEnter");
  if (dropType == DropType::Wood)
    inventory.AddWood(dropAmount);
  else
    inventory.AddMoney(dropAmount);
}
