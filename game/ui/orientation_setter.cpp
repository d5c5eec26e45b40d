#include "game/ui/orientation_setter.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/singleton.h"
#include "game/localisation/translatable_text.h"
#include "game/localisation/translation_manager.h"

void OrientationSetter::Awake() {
  if (preferredGameOrientation != GameOrientationType::Both) {
    const bool landscape = preferredGameOrientation == GameOrientationType::Landscape;
    const TranslationKey key = landscape ? TranslationKey::TurnToLandscapeKey : TranslationKey::TurnToPortraitKey;
    auto& text = Require(turnYourDeviceText, "turnYourDeviceText", "OrientationSetter");
    // A listed text is filled again once the language's table is in; until then the table at hand.
    if (auto* translatable = text.GetComponent<TranslatableText>()) translatable->key = key;
    text.text = TranslationManager::GetDefaultText(key, "", landscape ? TURN_TO_LANDSCAPE_TEXT : TURN_TO_PORTRAIT_TEXT);
  }
  CheckSafeAreas();
}

// Called from inside a layout change, so missing references are logged rather than thrown: the
// layout that reported the change must still finish.
void OrientationSetter::OnRectTransformDimensionsChange() {
  if (preferredGameOrientation == GameOrientationType::Both) {
    ShowWindow(false);
    return;
  }
  const auto& screen = engine().screen;
  const bool landscape = screen.width > screen.height;
  const GameOrientationType current = landscape ? GameOrientationType::Landscape : GameOrientationType::Portrait;
  ShowWindow(current != preferredGameOrientation);
  CheckSafeAreas();
}

void OrientationSetter::ShowWindow(bool show) const {
  if (turnDeviceWindow)
    turnDeviceWindow->SetActive(show);
  else
    engine::Log::Error("OrientationSetter on '" + gameObject().name() + "': turnDeviceWindow is missing");
}

void OrientationSetter::CheckSafeAreas() const {
  for (const auto& area : safeAres) {
    if (!area) {
      engine::Log::Error("OrientationSetter on '" + gameObject().name() + "': an entry of safeAres is missing");
      continue;
    }
    try {
      area->CheckArea();
    } catch (const MissingReference& e) {
      engine::Log::Error(e.what());
    }
  }
}
