#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// The window that offers the money earned while the game was closed.
class OfflineEarningsWindow : public engine::Component {
 public:
  static constexpr float CLOSE_DELAY = 0.38f;
  // Before any text table is loaded; "{0}" is the amount.
  static constexpr const char* EARNED_TEXT = "You've earned {0} while you were offline!";

  engine::Ref<engine::ui::Text> earningsText;
  int earnings = 0;

  void Open(int pAmount);
  // Bound to the claim button.
  void ClaimButton();
  void Disable();
};
