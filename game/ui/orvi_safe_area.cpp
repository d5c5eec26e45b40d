/*
 * Fits a panel to the screen's safe area through its anchors, leaving them alone when none can be
 * computed.
 */
#include "game/ui/orvi_safe_area.h"

#include "engine/core/engine.h"
#include "engine/ui/screen.h"
#include "game/core/singleton.h"

void OrviSafeArea::CheckArea() {
  auto& panel = Require(rt, "rt", "OrviSafeArea.CheckArea");
  if (const auto anchors = engine::ui::SafeAreaAnchors(engine().screen)) panel.SetAnchors(anchors->min, anchors->max);
}
