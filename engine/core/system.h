#pragma once

namespace engine {

class Engine;

// A service with a part in the frame (physics, input, animation, drawing). Owned by the
// engine and called at its phases of frame_order.h.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput(Engine&) {}
  // After the physics-step callbacks of one fixed step: step the world, send contacts.
  virtual void OnFixedStep(Engine&, float dt) {}
  virtual void OnAnimate(Engine&, float dt) {}
  virtual void OnDraw(Engine&) {}
  // Before a scene's objects are freed on a scene load.
  virtual void OnSceneUnload(Engine&) {}
};

}  // namespace engine
