#pragma once
#include "engine/core/component.h"

// Stand-ins for web game portals; each is independent of the rest of the game.
class CrazyAdPreview : public engine::Component {};

class GameDistribution : public engine::Component {
 protected:
  void Awake() override;
};

class GameMonetize : public engine::Component {
 protected:
  void Awake() override;
};

class PlayGamaAuth : public engine::Component {
 public:
  // Receiver of a portal's sign-in result.
  void OnAuthorizePlayerCompleted(bool success) {}
};
