#pragma once
#include "engine/core/game_object.h"
#include "game/run/gate.h"

// The look and collider every gate of a level shares, built on `object` (placed at the gate's centre,
// feet on the floor): a trigger `width` across (the whole track by default) on the Gate layer, a frame
// of that width and, in it, a world-space plate with the title, the amount and the icon, narrowed with
// the gate; frame and plate turn green or red at the gate's start. The settings are the gate's own
// fields.
struct GateLook {
  static constexpr float TRIGGER_WIDTH = 7.6f;  // the track, -3.8 to 3.8
  static constexpr float TRIGGER_HEIGHT = 3.0f;
  static constexpr float TRIGGER_DEPTH = 0.5f;
  static constexpr float FRAME_HEIGHT = 4.6f;    // the beam of the posts and sheet around it
  static constexpr float PANEL_HEIGHT = 3.5f;    // the panel's centre above the floor
  static constexpr float PANEL_UNITS = 100.0f;   // interface units to a world unit
  static constexpr int PANEL_SORTING_ORDER = 1;  // above the other world panels
  static constexpr float PANEL_WIDTH = 600.0f;   // interface units
  static constexpr float PANEL_TALL = 200.0f;

  // The plate's width in interface units for a gate `width` across: a full-track gate's plate, scaled.
  static float PanelWidth(float width) { return PANEL_WIDTH * width / TRIGGER_WIDTH; }
};

Gate& BuildGate(engine::GameObject& object, GateType pType, OperationType pOperation, int pMinRange,
                float width = GateLook::TRIGGER_WIDTH);
