#pragma once
#include "engine/core/game_object.h"

// The stored settings that name where the main menu's news line and banner come from.
namespace menu_remote {
constexpr const char* NEWS_URL_KEY = "NewsUrl";
constexpr const char* BANNER_URL_KEY = "BannerUrl";
}  // namespace menu_remote

// The main menu's news line and banner, each fetched from its stored address. Without an address
// nothing is asked for; until a download succeeds (and after one fails) nothing shows.
// `titleHeight`: the share of the screen's height the title stands at.
void MenuRemoteLayout(engine::GameObject& menu, float titleHeight);
