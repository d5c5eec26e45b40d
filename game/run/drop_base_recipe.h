#pragma once
#include "engine/core/game_object.h"
#include "game/run/drop_base.h"

// The look and colliders every destructible target shares, built on `object` (placed on the track,
// feet on the floor):
// - `object`: the target's own trigger on the Drop layer (death while standing, collection once broken);
// - "Complete": the intact model, a solid on the Target layer carrying HittableBase, hidden at the break;
// - "Breaked": the broken model, inactive, drawn at 0.01 with PIECES pieces at scale 100, each a rigid
//   body on the Piece layer;
// - "Drop": the drop, on the Piece layer (meets the floor, never the character), a rigid body waiting
//   without gravity and the "Animations/SpawnDespawn" controller;
// - "VFX", "HitPosZ" (the depth of hit bursts, the model's front face), and a world-space panel with the
//   drop amount and the hits left, each beside its icon, fading near the camera.
// The caller sets the values (setValueProgressive, the offsets, or dropAmount and health) before start.
struct TargetLook {
  static constexpr float WIDTH = 1.6f;
  static constexpr float HEIGHT = 1.8f;
  static constexpr float DEPTH = 0.6f;
  static constexpr float TRIGGER_DEPTH = 1.0f;
  static constexpr int PIECES = 4;
  static constexpr float PIECE_SIZE = 0.5f;
  static constexpr float DROP_RADIUS = 0.35f;
  static constexpr float DROP_HEIGHT = 2.4f;    // the drop waits above the model
  static constexpr float PANEL_HEIGHT = 3.4f;   // the panel's centre above the floor
  static constexpr float PANEL_UNITS = 100.0f;  // interface units to a world unit
  static constexpr float PANEL_WIDTH = 300.0f;
  static constexpr float PANEL_TALL = 160.0f;
  static constexpr float PLATE_WIDTH = 220.0f;
  static constexpr float ICON_SIZE = 62.0f;
  // Along the camera's view from the character: the plate is shown beyond the first depth and gone
  // at the second, before it could lie over the character.
  static constexpr float PLATE_SHOWN_DEPTH = 1.6f;
  static constexpr float PLATE_GONE_DEPTH = -0.9f;
};

DropBase& BuildTarget(engine::GameObject& object, DropType pType);
