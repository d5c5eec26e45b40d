#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

// Shrinks a full-screen panel (zero offsets from its anchors) to the screen's safe area.
class SafeAreaFitter : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> rt;

  // Anchors the panel at the safe area's corners as fractions of the screen. A screen without
  // size (a minimised window) leaves the panel as it is.
  void CheckArea();
};
