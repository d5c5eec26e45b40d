#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/safe_area_fitter.h"

// Asks the player to turn the device while it is held the way the game does not want, and refits
// the safe-area panels. Put it on an object whose rectangle follows the screen (the root canvas).
class OrientationSetter : public engine::Component, public engine::ui::RectDimensionsListener {
 public:
  enum class GameOrientationType : int { Portrait = 0, Landscape = 1, Both = 2 };

  // Before any text table is loaded.
  static constexpr const char* TURN_TO_LANDSCAPE_TEXT = "PLEASE TURN YOUR DEVICE TO LANDSCAPE MODE!";
  static constexpr const char* TURN_TO_PORTRAIT_TEXT = "PLEASE TURN YOUR DEVICE TO PORTRAIT MODE!";

  GameOrientationType preferredGameOrientation = GameOrientationType::Portrait;
  engine::Ref<engine::GameObject> turnDeviceWindow;
  engine::Ref<engine::ui::Text> turnYourDeviceText;
  std::vector<engine::Ref<SafeAreaFitter>> safeAres;

  // The screen turned or was resized: decides afresh from its current width and height.
  void OnRectTransformDimensionsChange() override;

 protected:
  void Awake() override;

 private:
  void ShowWindow(bool show) const;
  void CheckSafeAreas() const;
};
