#pragma once
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/contact.h"
#include "game/economy/value_type.h"
#include "game/save/save_types.h"

class ValueUI;
class UnlockableInitializer;

// One island item behind a sign: takes wood in small, growing deposits while something stands in its
// trigger, saves them under `myID`, and grants its bonus once the price is paid.
class UnlockableSign : public engine::Component, public engine::physics::ContactListener {
 public:
  static constexpr float DEPOSIT_INTERVAL = 0.025f;
  static constexpr float GROWTH_TIME = 0.5f;  // of contact, per step up of the deposit size
  static constexpr float SPAWN_DELAY = 0.55f;
  static constexpr float NEVER_AGAIN = -200000.0f;

  BonusType bonusType = BonusType::BonusWood;
  ID myID = ID::ID_0;
  ValueType costValueType = ValueType::Wood;
  int currCost = 0;
  int rewardAmount = 0;
  engine::Ref<ValueUI> costUI;
  engine::Ref<engine::anim::Animator> signAnim;
  engine::Ref<engine::anim::Animator> unlockableAnim;
  float elapsedTime = 0.0f;
  int depositAmount = 1;
  float elapsedTimeSinceEnter = 0.0f;
  bool isUnlocked = false;

  // One physics step of `dt` seconds with something in the trigger.
  void DepositStep(float dt);
  void Unlock();
  void AlreadyUnlocked();
  void DelaySpawnUnlockable();
  void OnTriggerStay(engine::physics::Collider& other) override;

 protected:
  void Start() override;
};
