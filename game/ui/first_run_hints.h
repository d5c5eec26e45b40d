#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

class PlayerMovement;
class FreePlayerMovement;
class HintHand;

// The first-time player's two hints: how to steer, over the track, from the start of the first run
// until the first steer; how to walk, on the first island, from the start of the walk until the first
// step. Each is marked done in the stored settings when it is followed, so it never shows again; the
// save file stays as it was, and a save past level 1 never shows either.
class FirstRunHints : public engine::Component {
 public:
  static constexpr const char* STEER_DONE_KEY = "SteerHintDone";
  static constexpr const char* WALK_DONE_KEY = "WalkHintDone";

  engine::Ref<PlayerMovement> run;
  engine::Ref<FreePlayerMovement> walk;
  engine::Ref<engine::GameObject> steerHint;
  engine::Ref<engine::GameObject> walkHint;
  // Slides from the walk hint's middle toward the sign the player can pay at.
  engine::Ref<HintHand> walkHand;

 protected:
  void Update() override;

 private:
  bool Done(const char* key) const;
  void MarkDone(const char* key);
  void UpdateSteer();
  void UpdateWalk();
  void AimWalkHand();

  // A press that was already down when the run began (the play button's), or when a pause ended, is
  // not a steer.
  bool heldAtStart_ = true;
};
