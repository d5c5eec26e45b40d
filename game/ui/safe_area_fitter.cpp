/*
 * Moves the panel's anchors to the safe area, and only when SafeAreaAnchors yields a value.
 */
#include "game/ui/safe_area_fitter.h"

#include "engine/core/engine.h"
#include "engine/ui/screen.h"
#include "game/core/singleton.h"

void SafeAreaFitter::CheckArea() {
  auto& panel = Require(rt, "rt", "OrviSafeArea.CheckArea");
  if (const auto anchors = engine::ui::SafeAreaAnchors(engine().screen)) panel.SetAnchors(anchors->min, anchors->max);
}
