/*
 * Shows the offline sum, then on a claim pays it through InventoryManager and hides itself after a
 * short delay. Open must set the sum first, since ClaimButton pays whatever earnings holds.
 */
#include "game/economy/offline_earnings_window.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/core/singleton.h"
#include "game/economy/inventory_manager.h"
#include "game/localisation/translation_manager.h"

void OfflineEarningsWindow::Open(int pAmount) {
  earnings = pAmount;
  Require(earningsText, "earningsText", "OfflineEarningsWindow.Open").text =
      TranslationManager::GetDefaultText(TranslationKey::OfflineEarnedKey, std::to_string(pAmount), EARNED_TEXT);
  gameObject().SetActive(true);
}

void OfflineEarningsWindow::ClaimButton() {
  Require(InventoryManager::Instance, "InventoryManager.Instance", "OfflineEarningsWindow.ClaimButton")
      .AddMoney(earnings);
  earnings = 0;  // a second press in the closing moment pays nothing more
  // The window stays active for 0.38 seconds after the payment.
  Invoke(
      "Disable", [this] { Disable(); }, CLOSE_DELAY);
}

void OfflineEarningsWindow::Disable() { gameObject().SetActive(false); }
