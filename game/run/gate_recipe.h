#pragma once
#include "engine/core/game_object.h"
#include "game/run/gate.h"

// The look and collider every gate of a level shares, built on `object` (placed at the track's centre
// line, feet on the floor): a trigger across the whole track on the Gate layer, a frame around the
// track and, in it, a world-space plate with the title, the amount and the icon; frame and plate turn
// green or red at the gate's start. The settings are the gate's own fields.
struct GateLook {
  static constexpr float TRIGGER_WIDTH = 7.6f;  // the track, -3.8 to 3.8
  static constexpr float TRIGGER_HEIGHT = 3.0f;
  static constexpr float TRIGGER_DEPTH = 0.5f;
  static constexpr float FRAME_HEIGHT = 4.6f;   // the beam of the posts and sheet around it
  static constexpr float PANEL_HEIGHT = 3.5f;   // the panel's centre above the floor
  static constexpr float PANEL_UNITS = 100.0f;  // interface units to a world unit
  static constexpr float PANEL_WIDTH = 600.0f;  // interface units
  static constexpr float PANEL_TALL = 200.0f;
};

Gate& BuildGate(engine::GameObject& object, GateType pType, OperationType pOperation, int pMinRange);
