#include "game/scenes/screen_layout.h"

#include "engine/anim/animator.h"
#include "engine/ui/ui.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_widgets.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/offline_earnings_window.h"
#include "game/frame/game_manager.h"
#include "game/frame/singleton.h"
#include "game/input/free_player_movement.h"
#include "game/input/orvi_joystick.h"
#include "game/localisation/translatable_text.h"
#include "game/localisation/translation_manager.h"
#include "game/scenes/screen_builder.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_btn.h"
#include "game/ui/orvi_button.h"
#include "game/motion/move_ui_to_target.h"
#include "game/ui/value_ui.h"

namespace {

constexpr glm::vec4 kDim{0.05f, 0.08f, 0.12f, 0.78f};
constexpr glm::vec4 kGreen{0.22f, 0.70f, 0.33f, 1};
constexpr glm::vec4 kOrange{0.95f, 0.55f, 0.15f, 1};
constexpr glm::vec4 kWood{0.62f, 0.43f, 0.24f, 1};
constexpr glm::vec4 kMoney{0.98f, 0.80f, 0.20f, 1};

// A text that follows the chosen language.
engine::ui::Text& Translated(TranslationManager& t, engine::GameObject& parent, const std::string& name,
                             TranslationKey key, int size, glm::vec2 pos) {
  auto& text = screen::Label(parent, name, "", size, pos);
  auto& tt = text.gameObject().AddComponent<TranslatableText>();
  tt.key = key;
  t.allDefaultTexts.emplace_back(&tt);
  return text;
}

void Caption(TranslationManager& t, engine::GameObject& button, TranslationKey key) {
  auto* label = button.FindChild("Caption");
  auto& tt = label->AddComponent<TranslatableText>();
  tt.key = key;
  t.allDefaultTexts.emplace_back(&tt);
}

GameManager& Game() { return Require(GameManager::Instance, "GameManager.Instance", "a screen control"); }

}  // namespace

engine::GameObject& BuildScreen(engine::Scene& scene, GameUIManager& ui, InventoryManager& inventory,
                                TranslationManager& t, AudioManager& audio, FreePlayerMovement& walker) {
  auto& canvas = scene.CreateObject("Screen");
  canvas.AddComponent<engine::ui::RectTransform>();
  canvas.AddComponent<engine::ui::Canvas>();
  canvas.AddComponent<engine::ui::CanvasScaler>();

  // The run display: counters at the top.
  auto& wood = screen::Counter(canvas, "WoodBox", {0, 1}, {40, -60}, kWood);
  auto& money = screen::Counter(canvas, "MoneyBox", {1, 1}, {-40, -60}, kMoney);
  inventory.woodUI = &wood;
  inventory.moneyUI = &money;
  ui.woodBox = &wood.gameObject();
  ui.woodBoxParent = &canvas;
  // Where the wood box slides at the finish: the top centre, under the counters' row.
  auto& woodTarget = engine::ui::CreateUiObject(canvas, "WoodBoxTarget");
  woodTarget.SetAnchors({0.5f, 1}, {0.5f, 1});
  woodTarget.SetPivot({0.5f, 1});
  woodTarget.SetSizeDelta({330, 110});
  woodTarget.SetAnchoredPosition({0, -180});
  wood.gameObject().AddComponent<MoveUIToTarget>().target = &woodTarget;

  // The floating joystick covers the screen under the windows.
  auto& stickArea = screen::Panel(canvas, "JoystickArea", {0, 0, 0, 0});
  auto& stickGroup = stickArea.gameObject().AddComponent<engine::ui::CanvasGroup>();
  auto& stickBase = engine::ui::CreateUiObject(stickArea.gameObject(), "Joystick");
  stickBase.SetAnchors({0, 0}, {0, 0});
  stickBase.SetSizeDelta({300, 300});
  stickBase.gameObject().AddComponent<engine::ui::Image>().color = {1, 1, 1, 0.25f};
  auto& knob = engine::ui::CreateUiObject(stickBase.gameObject(), "Knob");
  knob.SetSizeDelta({130, 130});
  knob.gameObject().AddComponent<engine::ui::Image>().color = {1, 1, 1, 0.6f};
  auto& stick = knob.gameObject().AddComponent<engine::ui::OnScreenStick>();
  stick.movementRange = 100;
  stick.controlPath = "<Gamepad>/leftStick";
  auto& joystick = stickArea.gameObject().AddComponent<OrviJoystick>();
  joystick.joystickT = &stickBase.gameObject();
  joystick.stick = &stick;
  joystick.canvasGroup = &stickGroup;
  walker.joystick = &joystick;
  stickArea.gameObject().SetActive(false);

  auto& retryBox = engine::ui::CreateUiObject(canvas, "RetryBox");
  retryBox.SetAnchors({0.5f, 1}, {0.5f, 1});
  retryBox.SetAnchoredPosition({0, -70});
  auto& retry =
      screen::Button(retryBox.gameObject(), "Retry", "↻", {0, 0}, {110, 110}, kDim, [] { Game().RetryButtom(); });
  (void)retry;
  ui.retryBox = &retryBox.gameObject();
  retryBox.gameObject().SetActive(false);

  // The main menu and its sound box.
  auto& menu = screen::Panel(canvas, "MainMenu", {0, 0, 0, 0});
  menu.gameObject().GetComponent<engine::ui::Image>()->raycastTarget = false;
  screen::Label(menu.gameObject(), "Title", "Timber Dash", 130, {0, 520}, {1000, 200}).color = {1, 1, 1, 1};
  auto& play =
      screen::Button(menu.gameObject(), "Play", "PLAY", {0, -560}, {560, 170}, kGreen, [] { Game().PlayButton(); });
  (void)play;
  ui.mainMenuWindow = &menu.gameObject();
  auto& audioBox = engine::ui::CreateUiObject(canvas, "AudioBox");
  audioBox.SetAnchors({1, 1}, {1, 1});
  audioBox.SetAnchoredPosition({-110, -230});
  auto& sound = screen::Button(audioBox.gameObject(), "Sound", "♪", {0, 0}, {120, 120}, kDim, [] {});
  auto& sfxui = sound.AddComponent<SFXUI>();
  sound.GetComponent<OrviButton>()->onClickEvent.AddListener([&sfxui] { sfxui.Click(); });
  audio.SFXUI = &sfxui;
  auto& english =
      screen::Button(audioBox.gameObject(), "English", "EN", {0, -150}, {120, 90}, kDim, [&t] { t.SetEnglish(); });
  auto& russian =
      screen::Button(audioBox.gameObject(), "Russian", "RU", {0, -260}, {120, 90}, kDim, [&t] { t.SetRussian(); });
  (void)english;
  (void)russian;
  ui.audioBox = &audioBox.gameObject();

  // The windows.
  auto& over = screen::Panel(canvas, "GameOverWindow", kDim);
  Translated(t, over.gameObject(), "Title", TranslationKey::FailedKey, 120, {0, 300});
  ui.loseCurrLevelText = &screen::Label(over.gameObject(), "Level", "", 72, {0, 120});
  auto& overRetry =
      screen::Button(over.gameObject(), "Retry", "", {0, -300}, {560, 170}, kOrange, [] { Game().RetryButtom(); });
  Caption(t, overRetry, TranslationKey::RetryKey);
  over.gameObject().SetActive(false);
  ui.gameOverWindow = &over.gameObject();

  auto& win = screen::Panel(canvas, "GameWinWindow", kDim);
  Translated(t, win.gameObject(), "Title", TranslationKey::CompletedKey, 120, {0, 560});
  ui.winCurrLevelText = &screen::Label(win.gameObject(), "Level", "", 72, {0, 400});
  for (const char* name : {"BiomePhantom", "BiomeFiller"}) {
    auto& rt = engine::ui::CreateUiObject(win.gameObject(), name);
    rt.SetSizeDelta({600, 360});
    rt.SetAnchoredPosition({0, 60});
    auto& image = rt.gameObject().AddComponent<engine::ui::Image>();
    image.type = engine::ui::Image::Type::Filled;
    image.fillMethod = engine::ui::Image::FillMethod::Horizontal;
    if (std::string(name) == "BiomePhantom") {
      image.color = {0.3f, 0.3f, 0.3f, 1};
      ui.biomeImagePhantom = &image;
    } else {
      image.SetFillAmount(0);
      ui.biomeImageFiller = &image;
    }
  }
  Translated(t, win.gameObject(), "NextBiome", TranslationKey::NextBiomeKey, 56, {0, -170});
  auto& next = screen::Button(win.gameObject(), "Claim", "", {0, -520}, {560, 170}, kGreen, [] { Game().NextLevel(); });
  Caption(t, next, TranslationKey::CLAIMKey);
  win.gameObject().SetActive(false);
  ui.gameWinWindow = &win.gameObject();

  auto& offline = screen::Panel(canvas, "OfflineWindow", kDim);
  Translated(t, offline.gameObject(), "Message", TranslationKey::YouAreOfflineKey, 80, {0, 0});
  auto& close = screen::Button(offline.gameObject(), "Close", "", {0, -300}, {460, 150}, kOrange, [] {});
  Caption(t, close, TranslationKey::CLOSEKey);
  engine::Ref<engine::GameObject> offlineRef(&offline.gameObject());
  close.GetComponent<OrviButton>()->onClickEvent.AddListener([offlineRef] {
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
  claim.GetComponent<OrviButton>()->onClickEvent.AddListener([&earnedWindow] { earnedWindow.ClaimButton(); });
  earned.gameObject().SetActive(false);
  ui.offlineEarningsWindow = &earnedWindow;

  // The next-level button, hidden and dimmed until the island phase.
  auto& nextRoot = engine::ui::CreateUiObject(canvas, "NextLevelButton");
  nextRoot.SetAnchors({0.5f, 0}, {0.5f, 0});
  nextRoot.SetAnchoredPosition({0, 260});
  auto& nextButton = screen::Button(nextRoot.gameObject(), "Button", "", {0, 0}, {520, 160}, kGreen, [] {});
  Caption(t, nextButton, TranslationKey::NextLevelKey);
  auto& nextGroup = nextButton.AddComponent<engine::ui::CanvasGroup>();
  nextGroup.alpha = 0.5f;
  auto& nextAnim = nextButton.AddComponent<engine::anim::Animator>();
  nextAnim.LoadController("Animations/Button");
  nextAnim.SetEnabled(false);
  auto& nextBtn = nextButton.AddComponent<NextLevelBtn>();
  nextButton.GetComponent<OrviButton>()->Disable();
  nextButton.GetComponent<OrviButton>()->onClickEvent.AddListener([&nextBtn] { nextBtn.ClickButton(); });
  ui.nextLevelBtn = &nextBtn;
  nextButton.SetActive(false);

  auto& loading = screen::Panel(canvas, "LoadingWindow", {0.10f, 0.16f, 0.22f, 1});
  Translated(t, loading.gameObject(), "Loading", TranslationKey::LoadingText, 90, {0, 0});
  ui.loadingWindow = &loading.gameObject();
  return canvas;
}
