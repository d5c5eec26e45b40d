/*
 * Switches the game scene's windows and boxes as play goes from the menu through the run to a win
 * or a loss, and moves the biome picture on the win window. InitAfterLoadSave fills in what
 * depends on the save, so it has to run once PlayerSave holds the loaded values. The picture moves
 * in a chain: OpenGameWinWindow stores the start and target fill, a delayed StartUpdate registers
 * this object with UpdateManager, and ManagedUpdate advances the fill and unregisters the object
 * at the target. PauseMenu reads the visibility of these windows to decide whether a run is under
 * way.
 */
#include "game/ui/game_ui_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/economy/damage_shop.h"
#include "game/economy/fire_rate_shop.h"
#include "game/economy/island.h"
#include "game/economy/offline_earnings_window.h"
#include "game/input/free_player_movement.h"
#include "game/localisation/translatable_text.h"
#include "game/localisation/translation_manager.h"
#include "game/motion/linear_scale.h"
#include "game/motion/move_ui_to_target.h"
#include "game/motion/motion_math.h"
#include "game/run/run_progress_bar.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/next_level_button.h"
#include "game/widgets/value_ui.h"

engine::Ref<GameUIManager> GameUIManager::Instance;

namespace {
void Show(const engine::Ref<engine::GameObject>& window, bool shown, const char* what, const char* caller) {
  Require(window, what, caller).SetActive(shown);
}

// Hills is also the default, so a biome value without a case of its own gets the Hills name.
TranslationKey BiomeNameKey(BiomeType biome) {
  switch (biome) {
    case BiomeType::Desert: return TranslationKey::DesertKey;
    case BiomeType::Snow: return TranslationKey::SnowKey;
    case BiomeType::Forest: return TranslationKey::ForestKey;
    default: return TranslationKey::HillsKey;
  }
}

void ShowTranslated(const engine::Ref<engine::ui::Text>& ref, const std::string& line, const char* what) {
  auto& text = Require(ref, what, "GameUIManager.InitAfterLoadSave");
  text.text = line;
  // Any other language leaves the label's own font alone.
  if (TranslationManager::IsRussian) text.font = TranslationManager::staticRussianFont;
}
}  // namespace

GameUIManager::GameUIManager() {
  // Instance is looked up at each call, not now, so the finder can be registered before
  // ManagedAwake claims the singleton.
  SetFinder([]() -> IGameScreen* { return Instance.get(); });
}

void GameUIManager::ManagedAwake() {
  ClaimSingleton(*this, Instance, dontDestroyOnLoad);
  // Made with the screen, so that the run's last frame creates nothing.
  if (woodBox && !woodBoxScale_) woodBoxScale_ = &woodBox->AddComponent<LinearScale>();
  // Room for the longest reason in either language, copied in when the run ends.
  if (failReasonText) failReasonText->text.reserve(FAIL_REASON_ROOM);
}

void GameUIManager::InitAfterLoadSave() {
  Require(fireRateShop, "fireRateShop", "GameUIManager.InitAfterLoadSave").InitMe(true);
  Require(damageShop, "damageShop", "GameUIManager.InitAfterLoadSave").InitMe(true);
  const std::string line =
      TranslationManager::GetDefaultText(TranslationKey::LevelKey) + " " + std::to_string(PlayerSave::GetLevel());
  Require(winCurrLevelText, "winCurrLevelText", "GameUIManager.InitAfterLoadSave").text = line;
  Require(loseCurrLevelText, "loseCurrLevelText", "GameUIManager.InitAfterLoadSave").text = line;
  ShowTranslated(menuLevelText, line, "menuLevelText");
  ShowTranslated(menuBiomeText, TranslationManager::GetDefaultText(BiomeNameKey(PlayerSave::GetCurrentBiome())),
                 "menuBiomeText");
  // The picture shows the biome that comes next: Hills leads to the desert sprite, Desert to the
  // snow sprite, and any other biome, Snow and Forest included, keeps the forest sprite set here.
  SpritePtr next = forestSprite;
  if (PlayerSave::GetCurrentBiome() == BiomeType::Hills) next = desertSprite;
  if (PlayerSave::GetCurrentBiome() == BiomeType::Desert) next = snowSprite;
  // Phantom and filler carry the same sprite; only the filler's fill amount changes later, so the
  // two must be set together.
  Require(biomeImagePhantom, "biomeImagePhantom", "GameUIManager.InitAfterLoadSave").sprite = next;
  Require(biomeImageFiller, "biomeImageFiller", "GameUIManager.InitAfterLoadSave").sprite = next;
}

void GameUIManager::UpdateShops() {
  Require(fireRateShop, "fireRateShop", "GameUIManager.UpdateShops").InitMe(false);
  Require(damageShop, "damageShop", "GameUIManager.UpdateShops").InitMe(false);
}

// The visible retryBox is also what PauseMenu::RunStands takes as the sign of a run, so pausing
// works only after this.
void GameUIManager::StartGame() {
  Show(mainMenuWindow, false, "mainMenuWindow", "GameUIManager.StartGame");
  Require(RunProgressBar::Instance, "CompletationUI.Instance", "GameUIManager.StartGame").StartGame();
  Show(audioBox, false, "audioBox", "GameUIManager.StartGame");
  Show(retryBox, true, "retryBox", "GameUIManager.StartGame");
}

// Hands the wood box over from the run to the island: new parent, new anchors, a move to its
// target and a slight growth. The scale component made in ManagedAwake is reused; one is added
// here only if that handle is empty.
void GameUIManager::FinishRun() {
  const char* caller = "GameUIManager.FinishRun";
  Require(RunProgressBar::Instance, "CompletationUI.Instance", caller).FinishRun();
  auto& box = Require(woodBox, "woodBox", caller);
  auto& parent = Require(woodBoxParent, "woodBoxParent", caller);
  // Reparented before the anchors are set, because anchors are fractions of the parent's
  // rectangle: {0.5, 1} is the middle of the new parent's top edge.
  box.transform().SetParent(&parent.transform(), true);
  auto& rect = Require(box.GetComponent<engine::ui::RectTransform>(), "the wood box's RectTransform", caller);
  rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect.SetPivot({0.5f, 1.0f});
  Require(box.GetComponent<MoveUIToTarget>(), "the wood box's MoveUIToTarget", caller).MoveToTarget();
  Require(box.GetComponent<ValueUI>(), "the wood box's ValueUI", caller).StopUpdating();
  // A little larger for the island, never so large that it hides the bridge and its price sign.
  LinearScale& grow = woodBoxScale_ ? *woodBoxScale_ : box.AddComponent<LinearScale>();
  grow.StartScale(1.0f, FINISH_WOOD_BOX_SCALE, ScaleEndAction::None);
}

// The first reason wins: later calls return at once, and nothing in this class clears the flag.
// Without a text to fill, the call returns before setting the flag.
void GameUIManager::SetFailReason(TranslationKey pReason) {
  if (failReasonSet_ || !failReasonText) return;
  failReasonSet_ = true;
  // The key is changed along with the text, so that a later refill by the translation shows this
  // reason and not the label's former one.
  if (auto* translatable = failReasonText->GetComponent<TranslatableText>()) translatable->key = pReason;
  // Copies into the room reserved in ManagedAwake, so a reason of up to FAIL_REASON_ROOM bytes
  // needs no new buffer for the label.
  failReasonText->text.assign(TranslationManager::FindDefaultText(pReason));
}

void GameUIManager::StartLoading() { Show(loadingWindow, true, "loadingWindow", "GameUIManager.StartLoading"); }
void GameUIManager::StopLoading() { Show(loadingWindow, false, "loadingWindow", "GameUIManager.StopLoading"); }

void GameUIManager::OpenGameWinWindow() {
  const char* caller = "GameUIManager.OpenGameWinWindow";
  Show(gameWinWindow, true, "gameWinWindow", caller);
  // Nothing that looks pressable may show through the window: its own buttons are the way on.
  Show(retryBox, false, "retryBox", caller);
  // Hidden until ShowNextLevelButton brings it back; ActivateNextLevelButton then makes it bright
  // and pressable.
  Require(nextLevelButton, "nextLevelBtn", caller).gameObject().SetActive(false);
  auto& player = Require(Player::Self, "Player.Self", caller);
  Require(player.GetComponent<FreePlayerMovement>(), "the character's FreePlayerMovement", caller).RemoveJoystick();
  // The movement starts from whatever fill the image has now, including one put there by
  // SetNextBiomeFillAmount.
  currUnlockAmount = Require(biomeImageFiller, "biomeImageFiller", caller).fillAmount();
  targetUnlockAmount = Require(Island::Instance, "Island.Instance", caller).GetFillAmount();
  Invoke(
      "StartUpdate", [this] { StartUpdate(); }, FILL_START_DELAY);
}

void GameUIManager::StartUpdate() {
  Require(UpdateManager::Instance, "UpdateManager.Instance", "GameUIManager.StartUpdate").Add(this);
}

// A delay of zero or less opens the window within this call; a positive one leaves it to
// OpenGameOverWindowAfterTime.
void GameUIManager::OpenGameOverWindow(float pDelay) {
  if (pDelay > 0.0f)
    Invoke(
        "OpenGameOverWindowAfterTime", [this] { OpenGameOverWindowAfterTime(); }, pDelay);
  else
    Show(gameOverWindow, true, "gameOverWindow", "GameUIManager.OpenGameOverWindow");
}

void GameUIManager::OpenGameOverWindowAfterTime() {
  Show(gameOverWindow, true, "gameOverWindow", "GameUIManager.OpenGameOverWindowAfterTime");
}

void GameUIManager::ShowOfflineEarnings(int pEarnings) {
  Require(offlineEarningsWindow, "offlineEarningsWindow", "GameUIManager.ShowOfflineEarnings").Open(pEarnings);
}

void GameUIManager::ShowOfflineMessage() {
  Show(offlineWindow, true, "offlineWindow", "GameUIManager.ShowOfflineMessage");
}

void GameUIManager::ActivateNextLevelButton() {
  Require(nextLevelButton, "nextLevelBtn", "GameUIManager.ActivateNextLevelButton").Enable();
}

void GameUIManager::ShowNextLevelButton() {
  Require(nextLevelButton, "nextLevelBtn", "GameUIManager.ShowNextLevelButton").gameObject().SetActive(true);
}

void GameUIManager::SetNextBiomeFillAmount(float pAmount) {
  Require(biomeImageFiller, "biomeImageFiller", "GameUIManager.SetNextBiomeFillAmount").SetFillAmount(pAmount);
}

void GameUIManager::ManagedUpdate() {
  // The counter is the share of the way covered, so the movement takes 1 / 0.25 = 4 seconds
  // whatever the distance. From 0.2 to 0.6, two seconds give a counter of 0.5 and a fill of 0.4.
  counter += time().deltaTime() * FILL_SPEED;
  // Lands exactly on the target once the movement is over, so rounding cannot keep it registered.
  const float fill = motion_math::Lerp(currUnlockAmount, targetUnlockAmount, counter);
  auto& filler = Require(biomeImageFiller, "biomeImageFiller", "GameUIManager.MyUpdate");
  filler.SetFillAmount(fill);
  // The test expects a rising fill. A target below the start ends the movement on the first
  // update, with the fill set straight to the target.
  if (fill >= targetUnlockAmount) {
    filler.SetFillAmount(targetUnlockAmount);
    if (UpdateManager* u = UpdateManager::Instance.get()) u->Remove(this);
  }
}

void GameUIManager::OnDestroy() {
  // The object may be destroyed in the middle of the fill, and UpdateManager was given a raw
  // pointer to it. The manager itself may already be gone here, hence a test instead of Require.
  if (UpdateManager* u = UpdateManager::Instance.get()) u->Remove(this);
}
