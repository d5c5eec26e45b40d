#pragma once
#include "engine/core/game_object.h"
#include "game/run/bridge_obstacle.h"

// The planks, their triggers and the price sign of a bridge from z `from` to `to` (local to
// `object`, which sits on the centre line at floor height), added to the bridge component `bridge`
// already on `object`. Planks start hidden; each trigger lies where its plank will be.
struct BridgeLook {
  static constexpr float WIDTH = 7.6f;
  static constexpr float PLANK_THICKNESS = 0.3f;
  static constexpr float TRIGGER_HEIGHT = 3.0f;
  // High over the planks, and wide enough to read from the far end of the camera's view, well
  // before the gap; it fades once the character has walked under it.
  static constexpr float SIGN_HEIGHT = 4.2f;
  static constexpr float SIGN_SCALE = 0.015f;       // world units per interface unit
  static constexpr float SIGN_SHOWN_DEPTH = -2.3f;  // from the character, along the camera's view
  static constexpr float SIGN_GONE_DEPTH = -3.2f;
};

void BuildBridge(engine::GameObject& object, PlankBridge& bridge, float from, float to, int planks, int wood);
