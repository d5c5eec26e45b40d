#pragma once
#include <vector>

// What the bot sees of the track ahead, in world units (x across, z along the run). Read from the
// scene each frame; the planner decides from this alone.
namespace bot {

struct Shooter {
  int damagePerBullet = 4;  // what one bullet takes off a target's health
  int bullets = 1;          // per volley
  float volleysPerSecond = 1.0f;
  // The throws keep a steady beat: the next volley comes this many seconds after the character was
  // at `atZ` (negative while the beat is not yet clocked).
  float nextVolleyIn = -1.0f;
  float atZ = 0.0f;
};

// Something that defeats the character on contact.
struct Hazard {
  float x = 0, z = 0;
  float halfWidth = 0.5f;  // across the track
  float halfDepth = 0.4f;  // along it
  bool moving = false;
  int dir = 1;  // patrol direction while moving
};

// A target: deadly while it stands, its drop collected by running through it once broken.
struct Target {
  float x = 0, z = 0;
  int health = 0;
  bool wood = true;
  int drop = 0;
  bool collected = false;
  bool moving = false;
  int dir = 1;
};

// A gate, a pick-up: worth `value` (wood equivalents, may be negative) to whoever touches it.
struct Prize {
  float x = 0, z = 0;
  float halfWidth = 0.5f;
  float value = 0;
};

struct TrackView {
  float playerX = 0, playerZ = 0;
  Shooter gun;
  std::vector<Hazard> hazards;
  std::vector<Target> targets;
  std::vector<Prize> prizes;
  float woodWeight = 1.0f;   // value of one wood: more while the bridges ahead are not yet covered
  float moneyWeight = 0.3f;  // value of one money
};

}  // namespace bot
