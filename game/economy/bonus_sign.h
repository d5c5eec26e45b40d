#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/contact.h"
#include "game/economy/upgradable_data.h"
#include "game/save/date_time.h"

class ValueUI;

// A never-ending sign of the island: every paid price raises its bonus (starting wood per run, or
// money per offline hour) by one level. At start it applies the bonus in force.
class BonusSign : public engine::Component, public engine::physics::ContactListener {
 public:
  static constexpr float DEPOSIT_INTERVAL = 0.025f;
  static constexpr float GROWTH_TIME = 0.5f;

  std::shared_ptr<const UpgradableData> data;
  engine::Ref<ValueUI> costUI;
  engine::Ref<ValueUI> valueUI;
  int currCost = 0;
  int currentValue = 0;
  float elapsedTime = 0.0f;
  float elapsedTimeSinceEnter = 0.0f;
  int depositAmount = 1;
  std::string hourSign = "/h";

  // The save's last-save time as it stood when this island was built, before the loading chain
  // saves again; offline hours are counted from here, not from the chain's own save.
  DateTime lastSaveBeforeThisLoad;

  void SetCostVal();
  void Calculate();
  void DepositStep(float dt);
  void OnTriggerStay(engine::physics::Collider& other) override;
  // Whole hours from `from` to `now`, truncated toward zero (negative for a clock set back).
  static int WholeHoursBetween(const DateTime& from, const DateTime& now);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowValue();
  void PayOfflineEarnings();
};
