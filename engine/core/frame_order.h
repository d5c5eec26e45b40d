#pragma once

namespace engine {

// The order of one frame, the single source of truth for it (Engine::Step follows it and a
// test proves it). Each fixed step: physics-step callbacks, then the physics systems step
// the world, then trigger and collision callbacks go out.
enum class FramePhase {
  Input,       // input events and focus changes, from the window or a script
  FixedSteps,  // 0.02 s steps of scaled time, accumulated; zero or more per frame
  Start,       // Start of components that became active since the last frame
  Update,      // per-frame callbacks
  Routines,    // delayed calls, then timed routines, that are due
  Animate,     // animation systems advance clips and fire their events
  LateUpdate,  // late callbacks
  Draw,        // drawing systems
  EndOfFrame,  // routines waiting for the end of the frame
  Destroy,     // objects and components destroyed during the frame are freed
  SceneLoad,   // a scene load asked for during the frame takes effect
};

inline const char* FramePhaseName(FramePhase phase) {
  constexpr const char* names[] = {"Input",      "FixedSteps", "Start",      "Update",  "Routines", "Animate",
                                   "LateUpdate", "Draw",       "EndOfFrame", "Destroy", "SceneLoad"};
  return names[static_cast<int>(phase)];
}

}  // namespace engine
