#include "game/scenes/run_display_layout.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/ui.h"
#include "game/localisation/translatable_text.h"
#include "game/localisation/translation_manager.h"
#include "game/look/sprite_content.h"
#include "game/scenes/screen_builder.h"
#include "game/ui/popup_text.h"
#include "game/ui/popup_text_spawner.h"
#include "game/ui/wood_gain_popup.h"
#include "game/ui/wood_need_ui.h"
#include "game/widgets/value_ui.h"

namespace {

constexpr int kPops = 4;  // gains close together each get their own text
constexpr glm::vec2 kPill{110, 76};
// As wide as the counter, in one row under the run progress bar: level with the bar, the bar's
// level number would read as the bridge's.
constexpr glm::vec2 kTab{330, 66};
constexpr float kTabBelowCounter = 86;

// Hangs under the counter and moves with it.
void NeedTab(TranslationManager& t, engine::GameObject& counter) {
  auto& tab = engine::ui::CreateUiObject(counter, "WoodNeed");
  tab.SetAnchors({0, 0}, {0, 0});
  tab.SetPivot({0, 1});
  tab.SetSizeDelta(kTab);
  tab.SetAnchoredPosition({0, -kTabBelowCounter});
  auto& back = tab.gameObject().AddComponent<engine::ui::Image>();
  // Darker than the counter, so that it reads as one piece with it and apart from the progress bar.
  back.color = {0, 0, 0, 0.5f};
  back.sprite = SpriteShelf::Of(counter.engine()).Get(sprite_content::BUTTON);
  back.raycastTarget = false;
  auto& label = screen::Label(tab.gameObject(), "Label", "", 40, {-78, 0}, {150, 56});
  label.color = {1.0f, 0.85f, 0.6f, 1};
  auto& translated = label.gameObject().AddComponent<TranslatableText>();
  translated.key = TranslationKey::NextBridgeKey;
  t.allDefaultTexts.emplace_back(&translated);
  auto& icon = engine::ui::CreateUiObject(tab.gameObject(), "Icon");
  icon.SetSizeDelta({46, 46});
  icon.SetAnchoredPosition({30, 0});
  auto& iconImage = icon.gameObject().AddComponent<engine::ui::Image>();
  iconImage.sprite = SpriteShelf::Of(counter.engine()).Get(sprite_content::WOOD);
  iconImage.preserveAspect = true;
  iconImage.raycastTarget = false;
  auto& need = tab.gameObject().AddComponent<WoodNeedUI>();
  need.valueText = &screen::Label(tab.gameObject(), "Value", "", 50, {108, 0}, {100, 60});
  need.group = &tab.gameObject().AddComponent<engine::ui::CanvasGroup>();
  need.group->alpha = 0.0f;  // until a bridge is known
}

void GainPops(engine::GameObject& canvas, engine::GameObject& counter) {
  auto& pool = engine::ui::CreateUiObject(canvas, "WoodGains");
  pool.SetSizeDelta({0, 0});
  for (int i = 0; i < kPops; ++i) {
    // On a dark pill: the track behind the counter is bright in every biome.
    auto& pill = engine::ui::CreateUiObject(pool.gameObject(), "Gain" + std::to_string(i));
    pill.SetSizeDelta(kPill);
    auto& back = pill.gameObject().AddComponent<engine::ui::Image>();
    back.sprite = SpriteShelf::Of(counter.engine()).Get(sprite_content::BUTTON);
    back.color = {0, 0, 0, 0.45f};
    back.raycastTarget = false;
    pill.gameObject().AddComponent<engine::ui::CanvasGroup>().alpha = 0.0f;
    auto& animator = pill.gameObject().AddComponent<engine::anim::Animator>();
    animator.LoadController("Animations/PopUpText");
    auto& pop = pill.gameObject().AddComponent<PopUpText>();
    pop.text = &screen::Label(pill.gameObject(), "Text", "", 52, {0, 0}, kPill);
    pop.animator = &animator;
  }
  pool.gameObject().AddComponent<PopupTextSpawner>().parent = &pool.gameObject();
  // Just right of the counter, where the eye already is, clear of the retry box in the middle.
  auto& at = engine::ui::CreateUiObject(counter, "GainAt");
  at.SetAnchors({1, 0.5f}, {1, 0.5f});
  at.SetAnchoredPosition({kPill.x * 0.5f + 4, 0});
  counter.AddComponent<WoodGainPopup>().popAt = &at.gameObject();
}

}  // namespace

void BuildWoodNeedAndGains(TranslationManager& t, engine::GameObject& canvas, ValueUI& woodCounter) {
  NeedTab(t, woodCounter.gameObject());
  GainPops(canvas, woodCounter.gameObject());
}
