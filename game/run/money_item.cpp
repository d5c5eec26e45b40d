/*
 * Joins the update list to spin, and on contact leaves it, hides, plays the effects and raises
 * pickedEvent last.
 */
#include "game/run/money_item.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/audio/audio_manager.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/motion/money_vfx.h"

void MoneyItem::Start() { Require(UpdateManager::Instance, "UpdateManager", "MoneyItem.Start").Add(this); }

// Scaled by frame time: a frame of 0.02 s turns it 2.7 degrees.
void MoneyItem::ManagedUpdate() { transform().Rotate({0.0f, ROT_SPEED * time().deltaTime(), 0.0f}); }

// The collider is not looked at, so whatever the trigger reports counts as a pick-up.
void MoneyItem::OnTriggerEnter(engine::physics::Collider&) {
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  gameObject().SetActive(false);
  MoneyVFX::PlayMoneyVFX();
  Require(AudioManager::Instance, "AudioManager", "MoneyItem.OnTriggerEnter").PlayMoneySFX();
  pickedEvent.Invoke();
}
