/*
 * Computes how many screen pixels one canvas unit covers, from a fixed factor or by comparing the
 * screen with a reference size; unusable sizes and factors fall back to 1.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_revision.h"

namespace engine::ui {

CanvasScaler::CanvasScaler() { NoteComponentMadeOrDestroyed(); }
CanvasScaler::~CanvasScaler() { NoteComponentMadeOrDestroyed(); }

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    return 1.0f;
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                    static_cast<float>(screenHeight) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending happens between logarithms. With width ratio 2, height ratio 1 and match 0.5, the
  // logs 1 and 0 blend to 0.5, giving a scale of about 1.41.
  const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float CanvasScaler::ScaleFor(const ScreenInfo& screen) const {
  // Only Expand measures the safe area, and only when it has a size; fractions of a pixel are
  // dropped.
  if (screenMatchMode == ScreenMatchMode::Expand && screen.safeWidth > 0 && screen.safeHeight > 0)
    return ScaleFor(static_cast<int>(screen.safeWidth), static_cast<int>(screen.safeHeight));
  return ScaleFor(screen.width, screen.height);
}

void CanvasScaler::OnEnable() {
  if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace engine::ui
