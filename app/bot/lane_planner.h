#pragma once
#include "app/bot/track_view.h"

namespace bot {

// How the character moves and shoots, as far as the planner needs it.
struct Motion {
  float runSpeed = 6.0f;    // forward, units per second
  float sideRate = 7.0f;    // fraction of the sideways gap closed per second
  float maxX = 3.8f;        // the character's x stays within ±maxX
  float bodyRadius = 0.5f;  // of the character's capsule
  float bulletSpeed = 20.0f;
  float muzzleAhead = 0.8f;
  float muzzleSpread = 0.45f;     // side offset of the second and third bullet
  float targetHalfWidth = 0.8f;   // of a target's model, which the bullets hit
  float targetHalfDepth = 0.5f;   // of its trigger, which the character touches
  float patrolLimit = 2.8f;       // moving things turn at ±patrolLimit
  float patrolSpeed = 3.0f;
  float safety = 0.25f;           // extra room kept from anything deadly
};

// Picks the x to steer toward: the best path over the things ahead (within `lookahead`), where
// paths only move sideways as fast as the steering can, deadly contacts cost far more than
// anything else, and prizes and breakable targets pay their value.
float ChooseLane(const TrackView& view, const Motion& motion = {}, float lookahead = 40.0f);

// Whether the gun breaks `target` before the character, running at x from `fromZ` on, reaches it,
// when the first `owedVolleys` volleys down that line go to targets in front of it.
bool Breakable(const Target& target, const Shooter& gun, float x, float fromZ, const Motion& motion = {},
               int owedVolleys = 0);

// The volleys needed to break `target` from x; 0 when no bullet of a volley meets it.
int VolleysNeeded(const Target& target, const Shooter& gun, float x, const Motion& motion = {});

// The finger's screen x that steers toward track x: the run maps the middle half of the screen
// onto the track's width.
float ScreenXFor(float x, float screenWidth, const Motion& motion = {});

// Where a patrolling thing starting at x moving along dir is after t seconds.
float PatrolX(float x, int dir, float t, const Motion& motion = {});

}  // namespace bot
