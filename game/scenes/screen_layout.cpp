#include "game/scenes/screen_layout.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_widgets.h"
#include "game/core/singleton.h"
#include "game/economy/damage_shop.h"
#include "game/economy/fire_rate_shop.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/offline_earnings_window.h"
#include "game/economy/reward_bar.h"
#include "game/flow/game_manager.h"
#include "game/input/free_player_movement.h"
#include "game/input/floating_joystick.h"
#include "game/localisation/translatable_text.h"
#include "game/localisation/translation_manager.h"
#include "game/look/sprite_content.h"
#include "game/motion/move_ui_to_target.h"
#include "game/motion/move_ui_to_vector.h"
#include "game/run/run_progress_bar.h"
#include "game/scenes/break_layout.h"
#include "game/scenes/hint_layout.h"
#include "game/scenes/menu_progress_layout.h"
#include "game/scenes/menu_remote_layout.h"
#include "game/scenes/pause_layout.h"
#include "game/scenes/run_display_layout.h"
#include "game/scenes/screen_builder.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/loading_text.h"
#include "game/ui/next_level_button.h"
#include "game/ui/orientation_setter.h"
#include "game/ui/tap_button.h"
#include "game/ui/safe_area_fitter.h"
#include "game/widgets/value_ui.h"

namespace {

constexpr glm::vec4 kDim{0.05f, 0.08f, 0.12f, 0.78f};
using screen::kGreen;
using screen::kOrange;
using screen::Picture;
constexpr glm::vec4 kWood{0.62f, 0.43f, 0.24f, 1};
constexpr glm::vec4 kMoney{0.98f, 0.80f, 0.20f, 1};

// The menu camera shows the character at the same share of the screen's height on every screen,
// and as wide as a share of it: the menu is placed by those shares, not by the canvas centre.
constexpr float kTitleHeight = 0.57f;  // of the safe area, from its bottom
constexpr float kShopsHeight = 0.37f;  // the character's middle
constexpr float kShopsApart = 320.0f;  // a shop's inner edge clears the character's arms on a tall phone

}  // namespace

// Translations differ in length: a text shrinks (to half its size at most) rather than spill out of its box.
void FitToBox(engine::ui::Text& text, int size) {
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = size;
  text.resizeTextMinSize = size / 2;
}

// A text that follows the chosen language.
engine::ui::Text& Translated(TranslationManager& t, engine::GameObject& parent, const std::string& name,
                             TranslationKey key, int size, glm::vec2 pos, glm::vec2 box) {
  auto& text = screen::Label(parent, name, "", size, pos, box);
  FitToBox(text, size);
  auto& tt = text.gameObject().AddComponent<TranslatableText>();
  tt.key = key;
  t.allDefaultTexts.emplace_back(&tt);
  return text;
}

void Caption(TranslationManager& t, engine::GameObject& button, TranslationKey key) {
  auto* label = button.FindChild("Caption");
  FitToBox(*label->GetComponent<engine::ui::Text>(), label->GetComponent<engine::ui::Text>()->fontSize);
  auto& tt = label->AddComponent<TranslatableText>();
  tt.key = key;
  t.allDefaultTexts.emplace_back(&tt);
}

namespace {

GameManager& Game() { return Require(GameManager::Instance, "GameManager.Instance", "a screen control"); }

// The loading dots cycle after the translated label, which comes with dots of its own.
class LoadingLabel : public engine::Component {
 public:
  engine::Ref<LoadingText> dots;

 protected:
  // Runs before the dots' own start, which shows the first dot.
  void Start() override {
    if (!dots || !dots->text) return;
    std::string label = dots->text->text;
    while (!label.empty() && label.back() == '.') label.pop_back();
    dots->loadingTexts = label;
  }
};

// Everything on the screen sits inside the safe area, clear of cut-outs and system bars.
engine::GameObject& SafeArea(engine::GameObject& root) {
  auto& rt = engine::ui::CreateUiObject(root, "SafeArea");
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  rt.gameObject().AddComponent<SafeAreaFitter>().rt = &rt;
  return rt.gameObject();
}

// The game is played upright: a window over everything asks to turn a device held sideways, and
// every turn refits the safe area.
void TurnDeviceWindow(TranslationManager& t, engine::GameObject& root, SafeAreaFitter& safeArea) {
  auto& window = screen::Panel(root, "TurnDeviceWindow", {0.10f, 0.16f, 0.22f, 1});
  auto& message =
      Translated(t, window.gameObject(), "Message", TranslationKey::TurnToPortraitKey, 70, {0, 0}, {900, 400});
  window.gameObject().SetActive(false);
  auto& setter = root.AddComponent<OrientationSetter>();
  setter.preferredGameOrientation = OrientationSetter::GameOrientationType::Portrait;
  setter.turnDeviceWindow = &window.gameObject();
  setter.turnYourDeviceText = &message;
  setter.safeAres = {&safeArea};
}

// The shared icons and biome pictures, from the content folder.
void Sprites(engine::GameObject& canvas, GameUIManager& ui) {
  auto& shelf = SpriteShelf::Of(canvas.engine());
  ui.moneySprite = shelf.Get(sprite_content::MONEY);
  ui.woodSprite = shelf.Get(sprite_content::WOOD);
  ui.adSprite = shelf.Get(sprite_content::AD);
  ui.desertSprite = shelf.Get(sprite_content::DESERT);
  ui.snowSprite = shelf.Get(sprite_content::SNOW);
  ui.forestSprite = shelf.Get(sprite_content::FOREST);
}

// One upgrade panel: title, "current → next" level, and the price with its icon on the buy button.
struct ShopParts {
  engine::ui::Text *current, *next, *price;
  engine::ui::Image* icon;
  engine::GameObject *description, *maxBox, *priceBox;
};
ShopParts ShopPanel(TranslationManager& t, engine::GameObject& parent, const std::string& name, TranslationKey title,
                    glm::vec2 pos, std::function<void()> buy) {
  auto& panel = engine::ui::CreateUiObject(parent, name);
  panel.SetAnchors({0.5f, kShopsHeight}, {0.5f, kShopsHeight});
  panel.SetSizeDelta({400, 330});
  panel.SetAnchoredPosition(pos);
  auto& panelFace = panel.gameObject().AddComponent<engine::ui::Image>();
  panelFace.color = kDim;
  panelFace.sprite = SpriteShelf::Of(parent.engine()).Get(sprite_content::PANEL);
  // Narrower than the panel: a long title shrinks and still keeps a margin from its edges.
  Translated(t, panel.gameObject(), "Title", title, 56, {0, 120}, {340, 80});
  ShopParts parts{};
  auto& description = engine::ui::CreateUiObject(panel.gameObject(), "Description");
  description.SetAnchoredPosition({0, 30});
  parts.description = &description.gameObject();
  parts.current = &screen::Label(description.gameObject(), "CurrentLevel", "", 60, {-120, 0}, {140, 80});
  screen::Label(description.gameObject(), "Arrow", ">", 60, {0, 0}, {80, 80});
  parts.next = &screen::Label(description.gameObject(), "NextLevel", "", 60, {120, 0}, {140, 80});
  parts.next->color = {0.5f, 1, 0.5f, 1};
  auto& maxBox = engine::ui::CreateUiObject(panel.gameObject(), "MaxLevel");
  Translated(t, maxBox.gameObject(), "Max", TranslationKey::MaxKey, 80, {0, -20}, {400, 120});
  maxBox.gameObject().SetActive(false);
  parts.maxBox = &maxBox.gameObject();
  auto& priceButton = screen::Button(panel.gameObject(), "Buy", "", {0, -90}, {340, 120}, kGreen, std::move(buy));
  parts.priceBox = &priceButton;
  parts.icon = &Picture(priceButton, "Icon", {-105, 0}, {80, 80});
  parts.price = priceButton.FindChild("Caption")->GetComponent<engine::ui::Text>();
  // The price keeps right of the icon, however long it grows.
  auto& priceRt = *priceButton.FindChild("Caption")->GetComponent<engine::ui::RectTransform>();
  priceRt.SetAnchoredPosition({55, 0});
  priceRt.SetSizeDelta({220, 120});
  return parts;
}

void Shops(TranslationManager& t, engine::GameObject& menu, GameUIManager& ui) {
  auto& fire = menu.AddComponent<FireRateShop>();
  auto& damage = menu.AddComponent<DamageShop>();
  const ShopParts f =
      ShopPanel(t, menu, "FireRateShop", TranslationKey::FireRateKey, {-kShopsApart, 0}, [&fire] { fire.BuyClick(); });
  fire.currentLevelText = f.current;
  fire.nextLevelText = f.next;
  fire.priceText = f.price;
  fire.priceIcon = f.icon;
  fire.descriptionBox = f.description;
  fire.maxLevelBox = f.maxBox;
  fire.priceBox = f.priceBox;
  fire.buyButton = f.priceBox;
  const ShopParts d =
      ShopPanel(t, menu, "DamageShop", TranslationKey::DamageKey, {kShopsApart, 0}, [&damage] { damage.BuyClick(); });
  damage.currentLevelText = d.current;
  damage.nextLevelText = d.next;
  damage.priceText = d.price;
  damage.priceIcon = d.icon;
  damage.buyButton = d.priceBox;
  ui.fireRateShop = &fire;
  ui.damageShop = &damage;
}

// The needle sweeps from +60° (left) to −60° (right) and back; its controller's events mark the
// zones x1 (above 24°), x2 (24° to −36°) and x5 (below −36°). The zones are drawn on the arc the
// needle's tip rides, in 4° tiles turned about the needle's pivot.
void RewardBarPanel(TranslationManager& t, engine::GameObject& win, GameUIManager& ui) {
  auto& barRt = engine::ui::CreateUiObject(win, "RewardBar");
  barRt.SetSizeDelta({760, 120});
  barRt.SetAnchoredPosition({0, -190});
  constexpr float kRadius = 300.0f, kStep = 4.0f;
  const glm::vec2 pivotAt{0, -kRadius + 45};
  auto turned = [&](const std::string& name, float deg) -> engine::GameObject& {
    auto& p = engine::ui::CreateUiObject(barRt.gameObject(), name);
    p.SetAnchoredPosition(pivotAt);
    p.transform().SetLocalEulerAngles({0, 0, deg});
    return p.gameObject();
  };
  struct Zone {
    const char* label;
    float fromDeg, toDeg;
    glm::vec4 color;
  };
  const float tileWidth = 2.0f * kRadius * std::tan(glm::radians(kStep / 2)) + 3.0f;
  for (const Zone& z : {Zone{"x1", 60, 24, {0.3f, 0.6f, 0.9f, 1}}, Zone{"x2", 24, -36, {0.3f, 0.8f, 0.4f, 1}},
                        Zone{"x5", -36, -60, {0.95f, 0.6f, 0.15f, 1}}}) {
    for (float a = z.fromDeg - kStep / 2; a > z.toDeg; a -= kStep)
      Picture(turned(z.label, a), "Tile", {0, kRadius}, {tileWidth, 80}).color = z.color;
    screen::Label(turned(z.label, (z.fromDeg + z.toDeg) / 2), "Label", z.label, 46, {0, kRadius}, {120, 80});
  }
  auto& pivot = engine::ui::CreateUiObject(barRt.gameObject(), "Needle");
  pivot.SetAnchoredPosition(pivotAt);
  // Only the hand's tip shows, across the arc: the rest would cross the claim buttons.
  auto& needle = Picture(pivot.gameObject(), "Hand", {0, kRadius - 10}, {14, 110});
  needle.color = {1, 1, 1, 1};
  auto& bar = barRt.gameObject().AddComponent<RewardBar>();
  barRt.gameObject().AddComponent<engine::anim::Animator>().LoadController("Animations/RewardBar");
  auto& adClaim = screen::Button(win, "ClaimAd", "", {0, -470}, {560, 170}, kGreen, [&bar] { bar.ClaimButtonAd(); });
  Caption(t, adClaim, TranslationKey::CLAIMKey);
  // The caption over the reward, both left of the advertisement icon.
  auto& claimRt = *adClaim.FindChild("Caption")->GetComponent<engine::ui::RectTransform>();
  claimRt.SetAnchoredPosition({-60, 38});
  claimRt.SetSizeDelta({420, 90});
  bar.rewardText = &screen::Label(adClaim, "Reward", "", 56, {-60, -45}, {300, 70});
  auto& rewardIcon = Picture(adClaim, "RewardIcon", {-60, -45}, {56, 56});
  rewardIcon.sprite = ui.GetMoneySprite();
  rewardIcon.preserveAspect = true;
  bar.rewardIcon = &rewardIcon;
  Picture(adClaim, "AdIcon", {200, 0}, {100, 100}).sprite = ui.GetAdSprite();
  auto& freeClaim =
      screen::Button(win, "ClaimFree", "", {0, -650}, {420, 110}, {0, 0, 0, 0}, [&bar] { bar.ClaimButtonFree(); });
  Caption(t, freeClaim, TranslationKey::NoThanksKey);
}

// The run progress bar under the counters: level numbers at its ends; slides off at the finish.
RunProgressBar& RunProgress(engine::GameObject& canvas, engine::GameObject& character) {
  auto& rt = engine::ui::CreateUiObject(canvas, "RunProgress");
  rt.SetAnchors({0.5f, 1}, {0.5f, 1});
  rt.SetSizeDelta({620, 70});
  rt.SetAnchoredPosition({0, -215});  // clear of the counters beside its ends
  auto& progress = rt.gameObject().AddComponent<RunProgressBar>();
  progress.playerT = &character;
  auto& shelf = SpriteShelf::Of(canvas.engine());
  auto& back = Picture(rt.gameObject(), "Back", {0, 0}, {480, 48});
  back.color = {0, 0, 0, 0.45f};
  back.sprite = shelf.Get(sprite_content::PROGRESS_BACK);
  auto& fill = Picture(back.gameObject(), "Fill", {0, 0}, {480, 48});
  fill.sprite = shelf.Get(sprite_content::PROGRESS_FILL);
  fill.color = kGreen;
  fill.type = engine::ui::Image::Type::Filled;
  fill.fillMethod = engine::ui::Image::FillMethod::Horizontal;
  fill.SetFillAmount(0);
  progress.progressFill = &fill;
  progress.currentLevelText = &screen::Label(rt.gameObject(), "CurrentLevel", "", 48, {-290, 0}, {90, 70});
  progress.nextLevelText = &screen::Label(rt.gameObject(), "NextLevel", "", 48, {290, 0}, {90, 70});
  rt.gameObject().AddComponent<MoveUIToVector>().targetPosition = {0, 200, 0};  // above the top edge
  rt.gameObject().SetActive(false);
  return progress;
}

}  // namespace

engine::GameObject& BuildScreen(engine::Scene& scene, GameUIManager& ui, InventoryManager& inventory,
                                TranslationManager& t, AudioManager& audio, FreePlayerMovement& walker) {
  auto& root = scene.CreateObject("Screen");
  root.AddComponent<engine::ui::RectTransform>();
  root.AddComponent<engine::ui::Canvas>();
  root.AddComponent<engine::ui::CanvasScaler>().screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
  auto& canvas = SafeArea(root);
  Sprites(canvas, ui);

  // The run display: counters at the top.
  auto& wood = screen::Counter(canvas, "WoodBox", {0, 1}, {40, -60}, kWood);
  auto& money = screen::Counter(canvas, "MoneyBox", {1, 1}, {-40, -60}, kMoney);
  inventory.woodUI = &wood;
  inventory.moneyUI = &money;
  for (auto [counter, sprite] : {std::pair{&wood, ui.woodSprite}, std::pair{&money, ui.moneySprite}}) {
    auto* icon = counter->iconT->GetComponent<engine::ui::Image>();
    icon->sprite = sprite;
    icon->color = {1, 1, 1, 1};
    icon->preserveAspect = true;
  }
  ui.woodBox = &wood.gameObject();
  ui.woodBoxParent = &canvas;
  RunProgress(canvas, walker.gameObject());
  // Where the wood box slides at the finish: the top centre, under the counters' row.
  auto& woodTarget = engine::ui::CreateUiObject(canvas, "WoodBoxTarget");
  woodTarget.SetAnchors({0.5f, 1}, {0.5f, 1});
  woodTarget.SetPivot({0.5f, 1});
  woodTarget.SetSizeDelta({330, 110});
  woodTarget.SetAnchoredPosition({0, -180});
  wood.gameObject().AddComponent<MoveUIToTarget>().target = &woodTarget;
  BuildWoodNeedAndGains(t, canvas, wood);

  // The floating joystick covers the screen under the windows.
  auto& stickArea = screen::Panel(canvas, "JoystickArea", {0, 0, 0, 0});
  auto& stickGroup = stickArea.gameObject().AddComponent<engine::ui::CanvasGroup>();
  auto& stickBase = engine::ui::CreateUiObject(stickArea.gameObject(), "Joystick");
  stickBase.SetAnchors({0, 0}, {0, 0});
  stickBase.SetSizeDelta({300, 300});
  auto& stickFace = stickBase.gameObject().AddComponent<engine::ui::Image>();
  stickFace.color = {1, 1, 1, 0.7f};
  stickFace.sprite = SpriteShelf::Of(canvas.engine()).Get(sprite_content::JOYSTICK_BASE);
  auto& knob = engine::ui::CreateUiObject(stickBase.gameObject(), "Knob");
  knob.SetSizeDelta({130, 130});
  auto& knobFace = knob.gameObject().AddComponent<engine::ui::Image>();
  knobFace.color = {1, 1, 1, 0.95f};
  knobFace.sprite = SpriteShelf::Of(canvas.engine()).Get(sprite_content::JOYSTICK_KNOB);
  auto& stick = knob.gameObject().AddComponent<engine::ui::OnScreenStick>();
  stick.movementRange = 100;
  stick.controlPath = "<Gamepad>/leftStick";
  auto& joystick = stickArea.gameObject().AddComponent<FloatingJoystick>();
  joystick.joystickT = &stickBase.gameObject();
  joystick.stick = &stick;
  joystick.canvasGroup = &stickGroup;
  walker.joystick = &joystick;
  stickArea.gameObject().SetActive(false);

  BuildPauseBox(canvas, ui);

  // The main menu and its sound box.
  auto& menu = screen::Panel(canvas, "MainMenu", {0, 0, 0, 0});
  menu.gameObject().GetComponent<engine::ui::Image>()->raycastTarget = false;
  // A soft shadow lifts the title off the track; the title rides on it, drawn after it. It stands
  // over the empty road just ahead of the character, short of the first gates and targets.
  auto& shadow = screen::Label(menu.gameObject(), "TitleShadow", "Timber Dash", 130, {6, -8}, {1000, 200});
  engine::ui::RectOf(shadow.gameObject()).SetAnchors({0.5f, kTitleHeight}, {0.5f, kTitleHeight});
  engine::ui::RectOf(shadow.gameObject()).SetAnchoredPosition({6, -8});
  shadow.color = {0.05f, 0.2f, 0.1f, 0.6f};
  screen::Label(shadow.gameObject(), "Title", "Timber Dash", 130, {-6, 8}, {1000, 200}).color = {1, 0.97f, 0.85f, 1};
  // The play box pulses for attention once the menu has stood for a while.
  auto& playBox = engine::ui::CreateUiObject(menu.gameObject(), "PlayBox");
  // Kept low: on a tall phone the character stands well above the bottom.
  playBox.SetAnchors({0.5f, 0}, {0.5f, 0});
  playBox.SetAnchoredPosition({0, 380});
  playBox.SetSizeDelta({560, 170});
  playBox.gameObject().AddComponent<engine::anim::Animator>().LoadController("Animations/PlayBox");
  playBox.gameObject().AddComponent<PlayBoxUI>();
  auto& play =
      screen::Button(playBox.gameObject(), "Play", "", {0, 0}, {560, 170}, kGreen, [] { Game().PlayButton(); });
  Caption(t, play, TranslationKey::PlayKey);
  ui.mainMenuWindow = &menu.gameObject();
  Shops(t, menu.gameObject(), ui);
  MenuRemoteLayout(menu.gameObject(), kTitleHeight);
  MenuProgress(menu.gameObject(), ui, kTitleHeight);
  auto& audioBox = engine::ui::CreateUiObject(canvas, "AudioBox");
  audioBox.SetAnchors({1, 1}, {1, 1});
  // One row under the money counter, clear of the title below it.
  audioBox.SetAnchoredPosition({-110, -250});
  auto& sound = screen::Button(audioBox.gameObject(), "Sound", "", {0, 0}, {130, 130}, {1, 1, 1, 1}, [] {});
  auto& sfxui = sound.AddComponent<SFXUI>();
  sfxui.onSprite = SpriteShelf::Of(canvas.engine()).Get(sprite_content::SOUND_ON);
  sfxui.offSprite = SpriteShelf::Of(canvas.engine()).Get(sprite_content::SOUND_OFF);
  sfxui.SetUI(true);
  sound.GetComponent<TapButton>()->onClickEvent.AddListener([&audio] { audio.FlipBothLevels(); });
  audio.SFXUI = &sfxui;
  auto& english =
      screen::Button(audioBox.gameObject(), "English", "EN", {-290, 0}, {120, 90}, kDim, [&t] { t.SetEnglish(); });
  auto& russian =
      screen::Button(audioBox.gameObject(), "Russian", "RU", {-150, 0}, {120, 90}, kDim, [&t] { t.SetRussian(); });
  (void)english;
  (void)russian;
  ui.audioBox = &audioBox.gameObject();

  // The windows.
  auto& over = screen::Panel(canvas, "GameOverWindow", kDim);
  Translated(t, over.gameObject(), "Title", TranslationKey::FailedKey, 120, {0, 300});
  ui.loseCurrLevelText = &screen::Label(over.gameObject(), "Level", "", 72, {0, 120});
  ui.failReasonText =
      &Translated(t, over.gameObject(), "Reason", TranslationKey::FailObstacleKey, 50, {0, -10}, {960, 80});
  auto& overRetry =
      screen::Button(over.gameObject(), "Retry", "", {0, -300}, {560, 170}, kOrange, [] { Game().RetryButton(); });
  Caption(t, overRetry, TranslationKey::RetryKey);
  over.gameObject().SetActive(false);
  ui.gameOverWindow = &over.gameObject();

  auto& win = screen::Panel(canvas, "GameWinWindow", kDim);
  Translated(t, win.gameObject(), "Title", TranslationKey::CompletedKey, 120, {0, 620});
  ui.winCurrLevelText = &screen::Label(win.gameObject(), "Level", "", 72, {0, 470}, {900, 120});
  // The filler colours the grey phantom in as the next biome comes closer.
  auto biomePicture = [](engine::GameObject& parent, const char* name, glm::vec2 pos) -> engine::ui::Image& {
    auto& rt = engine::ui::CreateUiObject(parent, name);
    rt.SetSizeDelta({600, 360});
    rt.SetAnchoredPosition(pos);
    auto& image = rt.gameObject().AddComponent<engine::ui::Image>();
    image.type = engine::ui::Image::Type::Filled;
    image.fillMethod = engine::ui::Image::FillMethod::Horizontal;
    return image;
  };
  auto& phantom = biomePicture(win.gameObject(), "BiomePhantom", {0, 190});
  phantom.color = {0.3f, 0.3f, 0.3f, 1};
  ui.biomeImagePhantom = &phantom;
  auto& filler = biomePicture(phantom.gameObject(), "BiomeFiller", {0, 0});
  filler.SetFillAmount(0);
  ui.biomeImageFiller = &filler;
  // Between the biome picture and the top of the reward arc.
  Translated(t, win.gameObject(), "NextBiome", TranslationKey::NextBiomeKey, 56, {0, -50}, {900, 80});
  RewardBarPanel(t, win.gameObject(), ui);
  win.gameObject().SetActive(false);
  ui.gameWinWindow = &win.gameObject();

  auto& offline = screen::Panel(canvas, "OfflineWindow", kDim);
  Translated(t, offline.gameObject(), "Message", TranslationKey::YouAreOfflineKey, 80, {0, 0});
  auto& close = screen::Button(offline.gameObject(), "Close", "", {0, -300}, {460, 150}, kOrange, [] {});
  Caption(t, close, TranslationKey::CLOSEKey);
  engine::Ref<engine::GameObject> offlineRef(&offline.gameObject());
  close.GetComponent<TapButton>()->onClickEvent.AddListener([offlineRef] {
    if (offlineRef) offlineRef->SetActive(false);
  });
  offline.gameObject().SetActive(false);
  ui.offlineWindow = &offline.gameObject();

  // The money earned while the game was closed; the claim pays it and closes the window.
  auto& earned = screen::Panel(canvas, "OfflineEarningsWindow", kDim);
  auto& earnedWindow = earned.gameObject().AddComponent<OfflineEarningsWindow>();
  earnedWindow.earningsText = &screen::Label(earned.gameObject(), "Earnings", "", 80, {0, 120}, {900, 400});
  auto& claim = screen::Button(earned.gameObject(), "Claim", "", {0, -300}, {560, 170}, kGreen, [] {});
  Caption(t, claim, TranslationKey::CLAIMKey);
  claim.GetComponent<TapButton>()->onClickEvent.AddListener([&earnedWindow] { earnedWindow.ClaimButton(); });
  earned.gameObject().SetActive(false);
  ui.offlineEarningsWindow = &earnedWindow;

  // The next-level button, hidden and dimmed until the island phase.
  auto& nextRoot = engine::ui::CreateUiObject(canvas, "NextLevelButton");
  nextRoot.SetAnchors({0.5f, 0}, {0.5f, 0});
  nextRoot.SetAnchoredPosition({0, 130});  // below the win window's buttons, which open over it
  auto& nextButton = screen::Button(nextRoot.gameObject(), "Button", "", {0, 0}, {520, 160}, kGreen, [] {});
  Caption(t, nextButton, TranslationKey::NextLevelKey);
  auto& nextGroup = nextButton.AddComponent<engine::ui::CanvasGroup>();
  nextGroup.alpha = 0.5f;
  auto& nextAnim = nextButton.AddComponent<engine::anim::Animator>();
  nextAnim.LoadController("Animations/Button");
  nextAnim.SetEnabled(false);
  auto& nextLevelButton = nextButton.AddComponent<NextLevelButton>();
  nextButton.GetComponent<TapButton>()->Disable();
  nextButton.GetComponent<TapButton>()->onClickEvent.AddListener([&nextLevelButton] { nextLevelButton.ClickButton(); });
  ui.nextLevelButton = &nextLevelButton;
  nextButton.SetActive(false);
  BuildHints(scene, canvas, ui, t, walker);

  BuildPausePanel(canvas, ui, t);

  auto& loading = screen::Panel(canvas, "LoadingWindow", {0.10f, 0.16f, 0.22f, 1});
  auto& loadingLabel = Translated(t, loading.gameObject(), "Loading", TranslationKey::LoadingText, 90, {0, 0});
  auto& labelFromTranslation = loadingLabel.gameObject().AddComponent<LoadingLabel>();
  auto& dots = loadingLabel.gameObject().AddComponent<LoadingText>();
  dots.text = &loadingLabel;
  labelFromTranslation.dots = &dots;
  ui.loadingWindow = &loading.gameObject();

  BreakLayout(root);
  TurnDeviceWindow(t, root, *canvas.GetComponent<SafeAreaFitter>());
  return root;
}
