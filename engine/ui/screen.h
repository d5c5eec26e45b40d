#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/app_info.h"
#include "engine/ui/rect.h"

namespace engine::ui {

// The whole screen and its safe area (free of cut-outs and system bars), in pixels from the
// bottom left. The window keeps engine.screen current; tests set it.
inline Rect ScreenArea(const ScreenInfo& screen) {
  return {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}
inline Rect SafeArea(const ScreenInfo& screen) {
  return {screen.safeX, screen.safeY, screen.safeWidth, screen.safeHeight};
}

// The safe area as anchors of a full-screen panel: its corners as fractions of the screen. Nothing
// when the screen has no size (a minimised window), since the fractions would not be numbers.
struct AnchorPair {
  glm::vec2 min, max;
};
inline std::optional<AnchorPair> SafeAreaAnchors(const ScreenInfo& screen) {
  if (screen.width <= 0 || screen.height <= 0) return std::nullopt;
  const Rect safe = SafeArea(screen);
  const glm::vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
  return AnchorPair{safe.min() / size, safe.max() / size};
}

}  // namespace engine::ui
