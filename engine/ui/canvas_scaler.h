#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {
struct ScreenInfo;
}

namespace engine::ui {

// Sets the scale factor of the canvas on its object.
class CanvasScaler : public Component {
 public:
  CanvasScaler();
  ~CanvasScaler() override;

  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  // Constant pixel size: screen pixels per canvas unit.
  float scaleFactor = 1.0f;
  // Scale with screen size: the canvas is designed at this size, in canvas units.
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 fits the width of the reference to the screen, 1 the height; in between blends the two
  // (logarithmically, so 0.5 treats halving and doubling alike). A portrait game fits the width:
  // a taller phone then gains height and never loses the sides of the layout.
  float matchWidthOrHeight = 0.0f;
  // Expand ignores the blend: the whole reference fits inside the safe area, and the screen's
  // extra width or height is added to the canvas (a tablet gains sides, a tall phone height).
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

  float ScaleFor(int screenWidth, int screenHeight) const;
  float ScaleFor(const ScreenInfo& screen) const;

 protected:
  void OnEnable() override;
};

}  // namespace engine::ui
