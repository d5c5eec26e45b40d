#pragma once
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

}  // namespace engine::ui
