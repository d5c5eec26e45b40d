#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/lifecycle.h"

class PlankBridge;
class Level;

// Beside the wood counter: the wood the next bridge ahead will take, green once the wood carried
// covers it, so that a short run is seen before the gap. After the track's bridges it is the island
// bridge's price, until the finish line, where the run display gives way to the island's signs.
class WoodNeedUI : public engine::Component, public IUpdatable {
 public:
  static inline const glm::vec4 kCovered{0.45f, 0.95f, 0.45f, 1.0f};
  static inline const glm::vec4 kShort{1.0f, 0.55f, 0.45f, 1.0f};

  engine::Ref<engine::ui::Text> valueText;
  engine::Ref<engine::ui::CanvasGroup> group;  // the tab, hidden when no bridge is left

  // The next unpaid bridge ahead of the character and what it takes; none when all are laid.
  static std::optional<int> NextBridgeNeed(const std::vector<engine::Ref<PlankBridge>>& trackBridges, float atZ);
  void ManagedUpdate() override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void FindBridges();
  engine::Ref<Level> level_;
  std::vector<engine::Ref<PlankBridge>> bridges_;
};
