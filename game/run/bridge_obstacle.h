#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/contact.h"

class LinearScale;
class ValueUI;

// A bridge whose planks are paid with wood one by one as the character reaches their triggers. The
// planks stay inactive until paid; each plank's trigger is hidden once its plank is laid.
class PlankBridge : public engine::Component, public engine::physics::ContactListener {
 public:
  int totalWoodNeeded = 0;  // wood still needed for the whole bridge
  engine::Ref<ValueUI> woodNeedText;
  engine::Ref<engine::GameObject> canvasObj;  // the sign carrying woodNeedText
  std::vector<engine::Ref<engine::GameObject>> woodenPlanks;
  std::vector<engine::Ref<engine::GameObject>> triggers;  // one per plank, same order
  int plankIndex = 0;
  int woodPerPlank = 0;

  // The wood that laying every plank left takes (the last planks are free once the total is paid).
  int WoodToCross() const;
  // Where the next plank to pay lies along the run (the bridge's own z when it has no trigger there).
  float NextPlankZ() const;
  bool IsComplete() const { return !HasPlankLeft(); }

  // A plank trigger (on this object or relayed by a PlankTrigger) was touched by `other`.
  virtual void OnPlankContact(engine::physics::Collider& other) = 0;
  void OnTriggerEnter(engine::physics::Collider& other) override { OnPlankContact(other); }

 protected:
  enum class Payment { Refused, Laid, Completed };
  // total / planks (0 without planks), at least 1; the sign shows the total.
  void SetUpPrice(const char* caller);
  // Pays and lays the next plank; shrinks the sign away after the last one. A refused payment takes nothing.
  Payment PayNextPlank(const char* caller);
  bool HasPlankLeft() const { return plankIndex >= 0 && plankIndex < static_cast<int>(woodenPlanks.size()); }

 private:
  // Made with the price, so that the last plank's frame creates nothing.
  engine::Ref<LinearScale> signScale_;
};

// Sits on each plank trigger object and hands its contacts to the bridge (set, or the nearest parent's).
class PlankTrigger : public engine::Component, public engine::physics::ContactListener {
 public:
  engine::Ref<PlankBridge> bridge;
  void OnTriggerEnter(engine::physics::Collider& other) override;
};

// A bridge over a gap of the track: a plank that cannot be paid defeats the character.
class BridgeObstacle : public PlankBridge {
 public:
  void OnPlankContact(engine::physics::Collider& other) override;

 protected:
  void Start() override;
};
