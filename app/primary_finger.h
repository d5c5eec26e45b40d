#pragma once
#include <SDL.h>

#include <optional>

// The first finger down is the game's pointer; further fingers are dropped until it lifts, as a
// one-finger game on a phone expects (a palm or a second thumb must not steer).
class PrimaryFinger {
 public:
  // Whether the event goes on to the game. Events other than fingers always do.
  bool Accepts(const SDL_Event& e);
  // The held finger, to be lifted when the window loses focus: its lift may never arrive (a system
  // gesture or a hidden tab takes it), and a finger held for ever would lock every later touch out.
  std::optional<SDL_FingerID> ReleaseOnFocusLoss(const SDL_Event& e);

 private:
  bool down_ = false;
  SDL_FingerID id_ = 0;
};
