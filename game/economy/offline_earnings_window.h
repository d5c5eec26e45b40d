#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// The window that offers the money earned while the game was closed.
class OfflineEarningsWindow : public engine::Component {
 public:
  static constexpr float CLOSE_DELAY = 0.38f;

  engine::Ref<engine::ui::Text> earningsText;
  int earnings = 0;

  void Open(int pAmount);
  // Bound to the claim button.
  void ClaimButton();
  void Disable();
};
