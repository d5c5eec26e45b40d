/*
 * Defines the shared label handle; while it is empty, SetActive does nothing.
 */
#include "game/ui/game_version_text.h"

engine::Ref<engine::ui::Text> GameVersionText::vText;
