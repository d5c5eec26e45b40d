#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/save/save_types.h"

class ValueUI;

// Writes an item sign's bonus label once, in the current language, then removes itself.
class UnlockableInitializer : public engine::Component {
 public:
  engine::Ref<ValueUI> valueUI;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::ui::Image> icon;
  std::string hourSign = "/h";

  void InitMe(BonusType bonusType, int rewardAmount);
};
